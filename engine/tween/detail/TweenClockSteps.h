/*
 * Turns a time into a loop and a local time, and those into a value on the target. GotoTween
 * locates the time, starts the tween if needed, renders and then runs callbacks, while
 * StepWithinLoop is the short route for a step that crosses no loop boundary. Both end in
 * RenderAt, which applies loop type and ease before the value is written.
 */
#pragma once
// The clock's per-update steps, shared by TweenClock.cpp and TweenTimeline.cpp (a sequence
// places its tween steps with them), inlined into both as they run for every tween every frame.
// Only those include this.
#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/tween/detail/EaseCurves.h"
#include "engine/tween/detail/TweenCore.h"
#include "engine/tween/detail/TweenCoreHelpers.h"

namespace lh::detail {

// With duration 2 and 3 loops, time 4.5 gives loop 2, local 0.5. Time 4 is the start of loop 2,
// but time 6 is its end (local 2), not a fourth loop. Endless nodes are treated as having one
// loop.
inline void TweenCore::Locate(const Timing& t, float time, int32_t& loop, float& local) const {
    if (t.duration <= 0) {
        loop = t.Finite() ? std::max(0, t.loops - 1) : 0;
        local = 0;
        return;
    }
    int32_t loops = t.Finite() ? t.loops : 1;
    float d = t.duration;
    if (loops == 1) {
        loop = 0;
        local = time >= d - kTimeEpsilon ? d : (time > 0 ? time : 0);
        return;
    }
    if (time >= d * static_cast<float>(loops) - kTimeEpsilon) {
        loop = loops - 1;
        local = d;
        return;
    }
    if (!(time > 0)) {
        loop = 0;
        local = 0;
        return;
    }
    loop = std::min(loops - 1, static_cast<int32_t>(std::floor(time / d)));
    local = Mathf::Clamp(time - static_cast<float>(loop) * d, 0.0f, d);
}

[[gnu::always_inline]] inline void TweenCore::RenderTween(TweenNode& n, uint32_t slot) {
    RenderAt(n, slot, n.t.Fraction());
}

[[gnu::always_inline]] inline void TweenCore::RenderAt(TweenNode& n, uint32_t slot, float f) {
    const Timing& t = n.t;
    // Flipped before easing, so odd loops retrace the same curve backwards.
    if (t.loopType == LoopType::Yoyo && (t.loop & 1)) f = 1.0f - f;
    Ease ease = Resolved(t.ease);
    float e = ease == Ease::Linear || ease == Ease::Unset ? Mathf::Clamp01(f) : curves::Evaluate(ease, f);
    // From 0 to 10 in loop 2 with e = 0.5, p is 2.5 and the value 25.
    int32_t increments = t.parentIncrement + (t.loopType == LoopType::Incremental ? t.loop : 0);
    float p = increments == 0 ? e : e + static_cast<float>(increments);
    if (n.kind != TweenKind::Custom) return ApplyToTarget(n, slot, e, p);
    TweenValue v;
    v.v[0] = n.from.v[0] + (n.to.v[0] - n.from.v[0]) * p;
    for (int c = 1; c < n.components; ++c) v.v[c] = n.from.v[c] + (n.to.v[c] - n.from.v[c]) * p;
    if (const ValueSetter& set = setters_[slot]) tweencore::Call(set, v);
}

[[gnu::always_inline]] inline void TweenCore::GotoTween(TweenNode& n, uint32_t slot, float time,
                                                        int32_t increment) {
    Timing& t = n.t;
    if (t.Has(kInert | kDead)) return;
    if (LinkLost(AnimationKind::Tween, slot, t)) {
        t.flags |= kInert;
        return;
    }
    int32_t loop;
    float local;
    Locate(t, time, loop, local);
    bool started = t.Has(kStarted);
    // Already in place: neither a render nor onUpdate is repeated.
    if (started && loop == t.loop && local == t.local && increment == t.parentIncrement) return;
    if (!started && !StartTween(slot)) return;
    bool wasAtEnd = started && t.Has(kHasComplete) && t.AtEnd();
    t.loop = loop;
    t.local = local;
    t.parentIncrement = increment;
    RenderTween(n, slot);
    if (t.Has(kDead | kInert)) return;
    if (t.Has(kHasUpdate)) {
        tweencore::CallReplaceable(tweenCold_[slot].onUpdate, t, kHasUpdate);
        if (t.Has(kDead)) return;
    }
    // Fires only on arrival at the end, and not during silent jumps.
    if (t.Has(kHasComplete) && !wasAtEnd && t.AtEnd() && suppress_ == 0)
        tweencore::CallReplaceable(tweenCold_[slot].onComplete, t, kHasComplete);
}

[[gnu::always_inline]] inline bool TweenCore::StepWithinLoop(TweenNode& n, uint32_t slot, float dt) {
    // Most updates of most tweens: started, inside a loop, no per-update callback. Nothing
    // runs after the render, so no re-entrancy guard is needed.
    Timing& t = n.t;
    if ((t.flags & (kStarted | kHasUpdate)) != kStarted) return false;
    float local = t.local + dt;
    // Also false for a zero duration, which leaves it to AdvanceTween.
    if (!(local < t.duration - kTimeEpsilon)) return false;
    t.local = local;
    RenderAt(n, slot, local * t.invDuration);  // inside the loop: no end-of-loop case
    return true;
}

}  // namespace lh::detail
