#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"

namespace Engine {

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

struct RoutineClock {
    double time = 0;      // scaled
    double realtime = 0;  // unscaled
    int frame = 0;
};

// Runs the routines of one World. Each routine has an owner key (its
// component) so all of an owner's routines stop together.
class RoutineScheduler {
public:
    using ErrorSink = std::function<void(const std::string&)>;
    explicit RoutineScheduler(ErrorSink onError = {}) : onError_(std::move(onError)) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait. The alive flag, when
    // given, stops the routine as soon as it reads false.
    RoutineHandle Start(Routine routine, const void* owner, const RoutineClock& clock,
                        std::shared_ptr<const bool> ownerAlive = nullptr);
    void Stop(RoutineHandle handle);
    void StopAll(const void* owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const;

    // Called after the per-frame calls and after each physics step.
    void TickFrame(const RoutineClock& clock);
    void TickFixed(const RoutineClock& clock);

private:
    struct Entry {
        uint64_t id;
        const void* owner;
        Routine::Handle handle;
        std::shared_ptr<const bool> alive;
        bool stopped = false;
    };
    enum class Phase { Frame, Fixed };
    void Tick(Phase phase, const RoutineClock& clock);
    // Resumes one routine chain; true when the outer routine is finished.
    bool Advance(Routine::Handle h, Phase phase, const RoutineClock& clock);
    void AfterResume(Routine::Handle h, const RoutineClock& clock);
    void Report(Routine::Handle h);
    void Compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    uint64_t nextId_ = 1;
    int ticking_ = 0;
    ErrorSink onError_;
};

}  // namespace Engine
