/*
 * Steps coroutines: MoveNext drives one by hand, while RoutineScheduler keeps many and resumes
 * them when their waits are over. Start runs a routine to its first wait at once; later steps come
 * from TickFrame and TickFixed through Tick and Advance, and AfterResume then arms the new wait. A
 * routine may wait on a nested one held in its promise, so Advance and AfterResume recurse down
 * that chain. Stopping only marks an entry, and Compact frees the marked ones once no tick or
 * start is under way.
 */
#include "engine/routine/Routine.h"

#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

namespace Engine {

void Routine::DestroyChain(Handle h) {
    while (h) {
        // Taken out first, because the promise holding the child handle goes away with h.
        Handle child = std::exchange(h.promise().child, {});
        h.destroy();
        h = child;
    }
}

void Routine::Reset() {
    DestroyChain(std::exchange(handle_, {}));
}

// No clock is used here: a wait on time, frames or a condition is not checked, and a call simply
// runs to the next suspension. Returns false once the routine has finished.
bool Routine::MoveNext() {
    if (!handle_ || handle_.done()) return false;
    auto& p = handle_.promise();
    if (p.wait == Wait::Child && p.child) {
        // Step the nested routine first; carry on here once it has finished.
        Routine nested(std::exchange(p.child, {}));
        if (nested.MoveNext()) {
            p.child = nested.Release();
            return true;
        }
    }
    handle_.resume();
    return !handle_.done();
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_) Routine::DestroyChain(e->handle);
}

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner, const RoutineClock& clock,
                                      std::shared_ptr<const bool> ownerAlive) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto entry = std::make_unique<Entry>(Entry{nextId_++, owner, h, std::move(ownerAlive)});
    RoutineHandle handle{entry->id};
    // Entries are held by pointer, so raw stays valid when the routine starts others and entries_
    // reallocates. The raised ticking_ keeps a Stop from inside the routine from destroying the
    // frame that is running.
    Entry* raw = entry.get();
    entries_.push_back(std::move(entry));
    ++ticking_;
    h.resume();
    AfterResume(h, clock);
    --ticking_;
    if (h.done()) {
        Report(h);
        raw->stopped = true;
        Compact();
    }
    return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& e : entries_)
        if (e->id == handle.id) e->stopped = true;
    Compact();
}

void RoutineScheduler::StopAll(const void* owner) {
    for (auto& e : entries_)
        if (e->owner == owner) e->stopped = true;
    Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return e->id == handle.id && !e->stopped; });
}

size_t RoutineScheduler::Count() const {
    return std::count_if(entries_.begin(), entries_.end(),
                         [](const auto& e) { return !e->stopped; });
}

void RoutineScheduler::TickFrame(const RoutineClock& clock) {
    Tick(Phase::Frame, clock);
}
void RoutineScheduler::TickFixed(const RoutineClock& clock) {
    Tick(Phase::Fixed, clock);
}

void RoutineScheduler::Tick(Phase phase, const RoutineClock& clock) {
    ++ticking_;
    // Routines started during this tick wait for the next one.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.stopped) continue;
        // Checked before resuming, so a routine does not go on once its owner is gone; entries
        // without an alive flag skip the check.
        if (e.alive && !*e.alive) {
            e.stopped = true;
            continue;
        }
        if (Advance(e.handle, phase, clock)) {
            Report(e.handle);
            e.stopped = true;
        }
    }
    --ticking_;
    Compact();
}

bool RoutineScheduler::Advance(Routine::Handle h, Phase phase, const RoutineClock& clock) {
    auto& p = h.promise();
    if (h.done()) return true;
    bool ready = false;
    switch (p.wait) {
        case Routine::Wait::Child:
            // A finished nested routine frees its frame and lets the outer one go on in this same
            // tick, even when it ended by an error, which is reported here and not passed up.
            if (!p.child || Advance(p.child, phase, clock)) {
                if (p.child) Report(p.child);
                Routine::DestroyChain(std::exchange(p.child, {}));
                ready = true;
            }
            break;
        case Routine::Wait::Fixed:
            ready = phase == Phase::Fixed;
            break;
        case Routine::Wait::Start:
        case Routine::Wait::Frame:
            // Strictly later than the arming frame: a wait armed in frame 10 ends in frame 11 at
            // the earliest, and the same test makes a wait of zero seconds last one frame.
            ready = phase == Phase::Frame && clock.frame > p.armedFrame;
            break;
        case Routine::Wait::Seconds:
            ready = phase == Phase::Frame && clock.frame > p.armedFrame && clock.time >= p.until;
            break;
        case Routine::Wait::Realtime:
            ready =
                phase == Phase::Frame && clock.frame > p.armedFrame && clock.realtime >= p.until;
            break;
        case Routine::Wait::Until:
            ready =
                phase == Phase::Frame && clock.frame > p.armedFrame && p.condition && p.condition();
            break;
        case Routine::Wait::While:
            ready = phase == Phase::Frame && clock.frame > p.armedFrame &&
                    !(p.condition && p.condition());
            break;
    }
    if (!ready) return false;
    h.resume();
    AfterResume(h, clock);
    return h.done();
}

void RoutineScheduler::AfterResume(Routine::Handle h, const RoutineClock& clock) {
    while (!h.done()) {
        auto& p = h.promise();
        // Fixes the deadline from the clock of the current step: 0.5 seconds at time 5 give until
        // 5.5.
        if (!p.armed) {
            p.armed = true;
            p.armedFrame = clock.frame;
            if (p.wait == Routine::Wait::Seconds) p.until = clock.time + p.seconds;
            if (p.wait == Routine::Wait::Realtime) p.until = clock.realtime + p.seconds;
        }
        if (p.wait != Routine::Wait::Child || !p.child) return;
        auto& cp = p.child.promise();
        // Start as the wait means the nested routine has not run yet, and only such a one is
        // resumed here; one that is already waiting is left to Advance.
        if (cp.wait != Routine::Wait::Start) return;  // nested routine already running
        // A nested routine starts at once; when it ends without waiting, the
        // outer routine goes on in the same step.
        cp.wait = Routine::Wait::Frame;
        p.child.resume();
        AfterResume(p.child, clock);
        if (!p.child.done()) return;
        Report(p.child);
        Routine::DestroyChain(std::exchange(p.child, {}));
        h.resume();
    }
}

void RoutineScheduler::Report(Routine::Handle h) {
    if (!h || !h.promise().error) return;
    std::string what = "unknown error";
    try {
        std::rethrow_exception(h.promise().error);
    } catch (const std::exception& ex) {
        what = ex.what();
    } catch (...) {
    }
    // Cleared so that the same failure is not reported twice.
    h.promise().error = nullptr;
    if (onError_) onError_("Routine stopped by an error: " + what);
}

void RoutineScheduler::Compact() {
    // A frame must not be destroyed while it is on the call stack. Tick calls this again after
    // lowering the count, which frees what was stopped in the meantime.
    if (ticking_ > 0) return;
    auto it = std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) {
        if (!e->stopped) return false;
        Routine::DestroyChain(e->handle);
        return true;
    });
    entries_.erase(it, entries_.end());
}

}  // namespace Engine
