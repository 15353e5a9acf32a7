/*
 * Collects callbacks and timers under one mutex and runs the due ones on the thread that calls
 * Deliver.
 */
#include "engine/scene/Dispatcher.h"

namespace Engine {

void Dispatcher::Post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(fn));
}

void Dispatcher::PostAfter(double seconds, std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    // The delay counts from the last Deliver, not from this call: with now_ at 10.0, a delay of
    // 0.5 falls due at 10.5.
    timers_.push_back({now_ + seconds, std::move(fn)});
}

void Dispatcher::Deliver(double now) {
    std::vector<std::function<void()>> due;
    {
        std::lock_guard lock(mutex_);
        now_ = now;
        due.swap(queue_);
        // Timers keep their posting order among those due at the same time.
        std::vector<Timer> waiting;
        for (auto& t : timers_) {
            if (t.due <= now)
                due.push_back(std::move(t.fn));
            else
                waiting.push_back(std::move(t));
        }
        timers_.swap(waiting);
    }
    // The lock is released by now, so a callback may post again without deadlocking on mutex_.
    // Posted callbacks run before expired timers.
    for (auto& fn : due)
        if (fn) fn();
}

size_t Dispatcher::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + timers_.size();
}

void Dispatcher::Clear() {
    std::lock_guard lock(mutex_);
    queue_.clear();
    timers_.clear();
}

}  // namespace Engine
