#pragma once
// Timed routines: C++20 coroutines that a component starts and the world resumes.
//
//   Routine Blink(Renderer& r) {
//       for (;;) { r.SetEnabled(!r.Enabled()); co_await WaitSeconds{0.5f}; }
//   }
//   StartRoutine(Blink(*renderer));
//
// A routine runs synchronously from StartRoutine up to its first co_await.
#include "engine/core/Coroutine.h"
#include <cstdint>
#include <exception>
#include <utility>

namespace lh {

using RoutineId = uint64_t;

enum class RoutineWait : uint8_t { None, NextFrame, Seconds, UnscaledSeconds, PhysicsStep };

/// Suspends until the next frame's routine phase.
struct NextFrame {};
/// Suspends until the next fixed physics step.
struct NextPhysicsStep {};
/// Suspends for `seconds` of scaled time (resumes in a later frame, never the same one).
struct WaitSeconds {
    float seconds = 0.0f;
};
/// Suspends for `seconds` of unscaled (real) time.
struct WaitUnscaledSeconds {
    float seconds = 0.0f;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait = RoutineWait::None;
        double wakeTime = 0.0;
        int64_t wakeFrame = 0;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        coro::suspend_always await_transform(NextFrame);
        coro::suspend_always await_transform(NextPhysicsStep);
        coro::suspend_always await_transform(WaitSeconds w);
        coro::suspend_always await_transform(WaitUnscaledSeconds w);
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    /// Gives up ownership of the coroutine frame (the world takes it).
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

}  // namespace lh
