#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace Engine {

// The main thread's queue of callbacks and timers. A posted callback runs
// during a later frame, never inside the call that posted it. Posting is safe
// from any thread.
class Dispatcher {
public:
    void Post(std::function<void()> fn);
    // Runs `fn` once `seconds` of unscaled time have passed.
    void PostAfter(double seconds, std::function<void()> fn);
    // Runs what is due; callbacks posted while delivering wait for the next call.
    void Deliver(double now);
    size_t Pending() const;
    void Clear();

private:
    struct Timer {
        double due;
        std::function<void()> fn;
    };
    double now_ = 0;  // time of the last delivery
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
    std::vector<Timer> timers_;
};

}  // namespace Engine
