/*
 * Records on the coroutine's promise what each co_await waits for, then suspends, leaving the
 * condition for whoever resumes the routine.
 */
#include "engine/scene/Routine.h"

#include "engine/core/Time.h"

namespace lh {

coro::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = RoutineWait::NextFrame;
    wakeFrame = Time::FrameCount() + 1;
    return {};
}

// Leaves wakeTime and wakeFrame as an earlier wait set them; they carry no meaning for this kind
// of wait.
coro::suspend_always Routine::promise_type::await_transform(NextPhysicsStep) {
    wait = RoutineWait::PhysicsStep;
    return {};
}

coro::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    wait = RoutineWait::Seconds;
    wakeTime = Time::SinceStart() + w.seconds;
    // With zero seconds wakeTime is already reached, so this alone names the next frame as the
    // earliest.
    wakeFrame = Time::FrameCount() + 1;
    return {};
}

coro::suspend_always Routine::promise_type::await_transform(WaitUnscaledSeconds w) {
    wait = RoutineWait::UnscaledSeconds;
    wakeTime = Time::UnscaledSinceStart() + w.seconds;
    wakeFrame = Time::FrameCount() + 1;
    return {};
}

}  // namespace lh
