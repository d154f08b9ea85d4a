#pragma once
// The one place where the engine calls into a component (lifecycle and frame hooks, physics
// steps, trigger enter/exit, UI pointer handlers, rope step callbacks). A hook that throws is
// logged with the component and the hook's name and the engine carries on as if the hook had
// returned: one faulty component never stops the others, and nothing here terminates.
//
// Event raises are not hooks: a handler's exception goes out of Event::Call to the raiser.
//
// While a HookErrorCapture is alive the first hook exception is also kept, so that a caller
// that must fail as a whole (Engine::Start loading the first scene, where configuration
// errors surface) can report it.
#include <exception>
#include <string>
#include <utility>

#include "engine/core/ContextPart.h"

namespace lh {

class Object;

namespace detail {
// Per engine context: an engine made and run inside another engine's hook is not itself in one.
struct HookDepthState {
    int depth = 0;
};
struct HookDepthScope {
    HookDepthScope() noexcept : depth_(ContextPart<HookDepthState>::Get().depth) { ++depth_; }
    ~HookDepthScope() { --depth_; }
    HookDepthScope(const HookDepthScope&) = delete;
    HookDepthScope& operator=(const HookDepthScope&) = delete;

private:
    int& depth_;  // the context's the hook began in, whichever is current when it ends
};
/// Logs "<hook> of <type> on "<name>" threw: <what>" and feeds an open capture.
void ReportHookException(const Object* target, const char* hook, const char* what) noexcept;
}  // namespace detail

/// Runs `call` (a hook of `target`, which may be null for plain callbacks); never throws.
template <class F>
void GuardHook(const Object* target, const char* hook, F&& call) noexcept {
    detail::HookDepthScope depth;
    try {
        std::forward<F>(call)();
    } catch (const std::exception& e) {
        detail::ReportHookException(target, hook, e.what());
    } catch (...) {
        detail::ReportHookException(target, hook, "an exception of unknown type");
    }
}

/// Whether a hook is running now (the engine defers work that would pull the scene from
/// under its caller, such as a scene load).
inline bool InHook() { return ContextPart<detail::HookDepthState>::Get().depth > 0; }

/// Keeps the first hook exception raised while it is alive (nested captures keep their own).
class HookErrorCapture {
public:
    HookErrorCapture();
    ~HookErrorCapture();
    HookErrorCapture(const HookErrorCapture&) = delete;
    HookErrorCapture& operator=(const HookErrorCapture&) = delete;
    bool Caught() const { return !message_.empty(); }
    /// The logged line of the first exception; empty when none was thrown.
    const std::string& Message() const { return message_; }

private:
    friend void detail::ReportHookException(const Object*, const char*, const char*) noexcept;
    std::string message_;
    HookErrorCapture* previous_ = nullptr;
};

}  // namespace lh
