#pragma once
#include <coroutine>
#include <cstddef>
#include <cstring>
#include <exception>
#include <type_traits>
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
// A wait condition: a small callable kept by value with no destructor of its
// own. Conditions capture pointers, references or plain values (the state they
// test lives on the component). Keeping them trivial is deliberate: GCC 12
// destroys the temporaries of a co_await expression twice, which must stay
// harmless.
class WaitCondition {
public:
    WaitCondition() = default;
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, WaitCondition>)
        WaitCondition(F f) {  // NOLINT: converting on purpose
        static_assert(std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F>,
                      "a wait condition may capture only pointers, references and plain values");
        static_assert(sizeof(F) <= sizeof(storage_) && alignof(F) <= alignof(std::max_align_t),
                      "a wait condition captures too much");
        std::memcpy(storage_, &f, sizeof(F));
        call_ = [](const void* p) { return static_cast<bool>((*static_cast<const F*>(p))()); };
    }
    explicit operator bool() const { return call_ != nullptr; }
    bool operator()() const { return call_ && call_(storage_); }

private:
    alignas(std::max_align_t) unsigned char storage_[48] = {};
    bool (*call_)(const void*) = nullptr;
};

struct WaitUntil {
    WaitCondition condition;
};
struct WaitWhile {
    WaitCondition condition;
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
        WaitCondition condition;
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
        std::suspend_always await_transform(const WaitUntil& w) {
            condition = w.condition;
            return Set(Wait::Until, 0);
        }
        std::suspend_always await_transform(const WaitWhile& w) {
            condition = w.condition;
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
