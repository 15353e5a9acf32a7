/*
 * Wraps each reply in a check that its Replies object still exists, then queues it on the World's
 * dispatcher.
 */
#include "services/common/Replies.h"

#include "engine/scene/World.h"

namespace Services {

void Replies::Post(std::function<void()> reply) {
    // The queue holds only a weak pointer: a shared one would keep the mark alive and let the
    // reply run after its owner is gone.
    world_.dispatcher.Post([alive = std::weak_ptr<int>(alive_), reply = std::move(reply)] {
        if (!alive.expired()) reply();
    });
}

void Replies::PostAfter(double seconds, std::function<void()> reply) {
    if (seconds <= 0) return Post(std::move(reply));
    world_.dispatcher.PostAfter(seconds,
                                [alive = std::weak_ptr<int>(alive_), reply = std::move(reply)] {
                                    if (!alive.expired()) reply();
                                });
}

}  // namespace Services
