/*
 * Runs callbacks tied to weak owners, once per frame and during long work; an entry whose owner is
 * gone is skipped, and the frame pass removes it.
 */
#include "services/relay/RelayClientSystem.h"

namespace Services {

void RelayClientSystem::Add(std::weak_ptr<void> alive, std::function<void()> poll,
                            std::function<void()> keepAlive) {
    entries_.push_back({std::move(alive), std::move(poll), std::move(keepAlive)});
}

void RelayClientSystem::KeepAlive() {
    for (size_t i = 0, n = entries_.size(); i < n; ++i) {
        auto keep = entries_[i].alive.lock();
        if (!keep || !entries_[i].keepAlive) continue;
        // Copied before the call, since a callback that adds an entry may reallocate entries_ and
        // destroy the function while it runs.
        auto keepAlive = entries_[i].keepAlive;
        keepAlive();
    }
}

void RelayClientSystem::Frame(float) {
    std::erase_if(entries_, [](const Entry& e) { return e.alive.expired(); });
    // A poll may add a client; the new one waits for the next frame.
    for (size_t i = 0, n = entries_.size(); i < n; ++i) {
        auto keep = entries_[i].alive.lock();
        if (!keep) continue;
        auto poll = entries_[i].poll;
        poll();
    }
}

}  // namespace Services
