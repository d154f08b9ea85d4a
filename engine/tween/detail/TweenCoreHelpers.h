#pragma once
// Helpers shared by the parts of TweenCore (TweenCore.cpp, TweenClock.cpp, TweenTimeline.cpp,
// TweenStorage.cpp and targets/TweenTargets.cpp). Only those include this.
#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/tween/detail/TweenCore.h"

namespace lh::detail::tweencore {

inline float NonNegative(float dt) { return dt > 0.0f ? dt : 0.0f; }  // NaN counts as 0

inline const char* KindName(AnimationKind kind) { return kind == AnimationKind::Sequence ? "Sequence" : "Tween"; }

template <class F, class... A>
[[gnu::always_inline]] inline void Call(const F& f, A&&... args) {
    // A throwing callback must not leave the engine half-way through a walk.
    try {
        f(std::forward<A>(args)...);
    } catch (const std::exception& e) {
        Log::Exception(e);
    } catch (...) {
        Log::Error("Tween callback threw a non-standard exception");
    }
}

/// Runs an OnUpdate or OnComplete callback, which may set a new one (or clear it) while it
/// runs: it runs from a local, so that cannot destroy it, and goes back unless replaced.
[[gnu::noinline]] inline void CallReplaceable(TweenCallback& slot, const Timing& t, uint16_t presentBit) {
    TweenCallback running = std::move(slot);
    Call(running);
    if (!slot && t.Has(presentBit)) slot = std::move(running);
}

inline Vector3 Lerp3(const TweenValue& a, const TweenValue& b, float p) {
    return {a.v[0] + (b.v[0] - a.v[0]) * p, a.v[1] + (b.v[1] - a.v[1]) * p, a.v[2] + (b.v[2] - a.v[2]) * p};
}
inline Vector2 Lerp2(const TweenValue& a, const TweenValue& b, float p) {
    return {a.v[0] + (b.v[0] - a.v[0]) * p, a.v[1] + (b.v[1] - a.v[1]) * p};
}
inline float Lerp1(const TweenValue& a, const TweenValue& b, float p) { return a.v[0] + (b.v[0] - a.v[0]) * p; }

}  // namespace lh::detail::tweencore
