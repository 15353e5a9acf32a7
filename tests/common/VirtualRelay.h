#pragma once
#include <functional>
#include <memory>

#include "services/relay/LocalRelay.h"

// The relay service in this process on a virtual clock: every Step of the test's devices
// advances `now` by their frame.
struct VirtualRelay {
    virtual ~VirtualRelay() = default;

    double now = 0;
    std::shared_ptr<Services::LocalRelay> relay = [this] {
        Services::RelayServiceSettings s;
        s.clock = [this] { return now; };
        return std::make_shared<Services::LocalRelay>(s);
    }();

    // One frame of every device; it advances `now`.
    virtual void Step() = 0;
    bool StepUntil(const std::function<bool()>& done, double seconds = 40) {
        for (double until = now + seconds; now < until;) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    void StepFor(double seconds) {
        for (double until = now + seconds; now < until;) Step();
    }
};
