#include "engine/tween/detail/TweenCore.h"
// [Timeline]: placing a sequence's playhead and walking its steps.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/tween/detail/EaseCurves.h"
#include "engine/tween/detail/TweenClockSteps.h"
#include "engine/tween/detail/TweenCoreHelpers.h"

namespace lh::detail {

using namespace tweencore;

// --- Timeline ----------------------------------------------------------------------------

inline void TweenCore::GotoTweenStep(const Step& step, float ph, int32_t increment, bool forward) {
    float time = Mathf::Clamp(ph - step.time, 0.0f, step.childTotal);
    TweenNode& child = tweens_[step.child];
    Timing& ct = child.t;
    // The usual case, as StepWithinLoop: a plain started one-loop tween strictly inside it.
    constexpr uint16_t kPlainMask = kStarted | kInert | kDead | kLinked | kHasUpdate | kHasComplete;
    if ((ct.flags & kPlainMask) == kStarted && ct.loops == 1 && time > 0 &&
        time < ct.duration - kTimeEpsilon) {
        if (time == ct.local && increment == ct.parentIncrement) return;
        ct.local = time;
        ct.parentIncrement = increment;
        RenderAt(child, step.child, time * ct.invDuration);
        return;
    }
    // Forward, a step starts once the playhead reaches it; backward, only started ones move.
    if (!ct.Has(kStarted) && !(forward && ph >= step.time)) return;
    GotoTween(child, step.child, time, increment);
}

void TweenCore::MovePlayhead(uint32_t slot, int32_t loop, float local, bool rewind) {
    SequenceNode& q = sequences_[slot];
    Timing& t = q.t;
    t.loop = loop;
    t.local = local;
    float d = t.duration;
    float ph = 0;
    if (d > 0) {
        float f = t.Fraction();
        if (t.loopType == LoopType::Yoyo && (loop & 1)) f = 1.0f - f;
        Ease ease = Resolved(t.ease);
        float e = ease == Ease::Linear || ease == Ease::Unset ? Mathf::Clamp01(f)
                                                              : Mathf::Clamp01(curves::Evaluate(ease, f));
        ph = e * d;
    }
    int32_t increment = t.parentIncrement + (t.loopType == LoopType::Incremental ? loop : 0);
    float old = q.playhead;
    q.playhead = ph;
    if (!rewind && ph >= old) {
        float reachedBefore = q.reached;
        // A silent walk (rewind, completion jump, backward pass above) leaves the marks, so
        // the callbacks it passed still run on the next real pass.
        bool live = suppress_ == 0;
        if (live && ph > q.reached) q.reached = ph;
        for (uint32_t s = q.firstStep; s != kNone;) {
            Step& step = steps_[s];
            uint32_t next = step.next;
            if (step.kind == StepKind::Callback) {
                if (live && reachedBefore < step.time && step.time <= ph && stepCallbacks_[step.child]) {
                    Call(stepCallbacks_[step.child]);
                    if (t.Has(kDead)) return;
                }
            } else if (step.kind == StepKind::Tween) {
                GotoTweenStep(step, ph, increment, true);
                if (t.Has(kDead)) return;
            } else if (ph >= step.time || sequences_[step.child].t.Has(kStarted)) {
                GotoSequence(step.child, Mathf::Clamp(ph - step.time, 0.0f, step.childTotal), increment);
                if (t.Has(kDead)) return;
            }
            s = next;
        }
        return;
    }
    // Backwards (a yoyo pass, a rewind): last step first, so that the earliest tween of a
    // value has the last word; nothing it passes runs.
    ++suppress_;
    for (uint32_t s = q.lastStep; s != kNone;) {
        Step& step = steps_[s];
        uint32_t prev = step.prev;
        if (step.kind == StepKind::Tween) {
            GotoTweenStep(step, ph, increment, false);
            if (t.Has(kDead)) break;
        } else if (step.kind == StepKind::Sequence && sequences_[step.child].t.Has(kStarted)) {
            GotoSequence(step.child, Mathf::Clamp(ph - step.time, 0.0f, step.childTotal), increment);
            if (t.Has(kDead)) break;
        }
        s = prev;
    }
    --suppress_;
}

void TweenCore::BeginPass(uint32_t slot, int32_t loop) {
    SequenceNode& q = sequences_[slot];
    Timing& t = q.t;
    if (t.loopType == LoopType::Yoyo) {
        // The playhead turns round where it is; a forward pass starts afresh.
        t.loop = loop;
        t.local = 0;
        if ((loop & 1) == 0) ResetMarks(slot);
        return;
    }
    ResetMarks(slot);
    MovePlayhead(slot, loop, 0, true);
}

void TweenCore::ResetMarks(uint32_t slot) {
    SequenceNode& q = sequences_[slot];
    q.reached = -1;
    for (uint32_t s = q.firstStep; s != kNone; s = steps_[s].next)
        if (steps_[s].kind == StepKind::Sequence) ResetMarks(steps_[s].child);
}

}  // namespace lh::detail
