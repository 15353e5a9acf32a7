#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

// Time-stepped routines as C++20 coroutines. A routine suspends on one of the
// waits below; the World's scheduler resumes it when the wait is over.
namespace Engine {

struct WaitForSeconds {
    float seconds;  // scaled game time
};
struct WaitForSecondsRealtime {
    float seconds;  // unscaled time
};
struct NextFrame {};
struct WaitForFixedUpdate {};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class Wait { Start, Frame, Seconds, Realtime, Fixed, Until, While, Child };

    struct promise_type {
        Wait wait = Wait::Start;
        float seconds = 0;
        double until = 0;
        int armedFrame = -1;
        bool armed = false;
        std::function<bool()> condition;
        Handle child;  // owned while waited on
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(WaitForSeconds w) {
            return Set(Wait::Seconds, w.seconds);
        }
        std::suspend_always await_transform(WaitForSecondsRealtime w) {
            return Set(Wait::Realtime, w.seconds);
        }
        std::suspend_always await_transform(NextFrame) { return Set(Wait::Frame, 0); }
        std::suspend_always await_transform(std::nullptr_t) { return Set(Wait::Frame, 0); }
        std::suspend_always await_transform(WaitForFixedUpdate) { return Set(Wait::Fixed, 0); }
        std::suspend_always await_transform(WaitUntil w) {
            condition = std::move(w.condition);
            return Set(Wait::Until, 0);
        }
        std::suspend_always await_transform(WaitWhile w) {
            condition = std::move(w.condition);
            return Set(Wait::While, 0);
        }
        // Waiting on a nested routine starts it at once and resumes when it ends.
        std::suspend_always await_transform(Routine&& nested) {
            child = std::exchange(nested.handle_, {});
            return Set(Wait::Child, 0);
        }

    private:
        std::suspend_always Set(Wait w, float s) {
            wait = w;
            seconds = s;
            armed = false;
            return {};
        }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }

    // Steps the routine by hand, ignoring what it waits for (the way a caller
    // steps a nested sequence itself). False once it has finished.
    bool MoveNext();

    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    void Reset();
    static void DestroyChain(Handle h);
    friend class RoutineScheduler;
    Handle handle_;
};

}  // namespace Engine
