/*
 * Ends tweens and sequences in two stages: a kill marks the node and what its steps hold as dead
 * and queues them in the graveyard, and a later flush empties and releases their slots. Until that
 * flush a dead node keeps its data, so kill callbacks can still walk the steps of a dead sequence.
 * Live counts drop at marking, not at freeing.
 */
#include "engine/tween/detail/TweenCore.h"
// [Storage]: killing nodes, the graveyard and freeing slots.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/tween/detail/EaseCurves.h"
#include "engine/tween/detail/TweenCoreHelpers.h"

namespace lh::detail {

using namespace tweencore;

// --- Storage -----------------------------------------------------------------------------

void TweenCore::KillNode(AnimationKind kind, uint32_t slot) {
    // Killing a dead node does nothing, which also stops a kill callback that kills its own
    // animation from recursing.
    if (IsDead(kind, slot)) return;
    // The whole tree is marked before the first callback runs, so no callback finds a sequence
    // dead with its children still live.
    Scope scope(*this);
    MarkDead(kind, slot);
    RunKillCallbacks(kind, slot);
}

void TweenCore::MarkDead(AnimationKind kind, uint32_t slot) {
    Timing& t = TimingOf(kind, slot);
    // Does not test kDead itself: a second call on the same node would lower the live count twice
    // and queue the slot twice.
    t.flags |= kDead;
    graveyard_.push_back({slot, t.generation, 0, kind});
    if (kind == AnimationKind::Tween) {
        --liveTweens_;
        return;
    }
    --liveSequences_;
    for (uint32_t s = sequences_[slot].firstStep; s != kNone; s = steps_[s].next) {
        const Step& step = steps_[s];
        if (step.kind == StepKind::Tween) MarkDead(AnimationKind::Tween, step.child);
        if (step.kind == StepKind::Sequence) MarkDead(AnimationKind::Sequence, step.child);
    }
}

void TweenCore::RunKillCallbacks(AnimationKind kind, uint32_t slot) {
    // Children report before the sequence that holds them, in step order.
    if (kind == AnimationKind::Sequence) {
        for (uint32_t s = sequences_[slot].firstStep; s != kNone; s = steps_[s].next) {
            const Step& step = steps_[s];
            if (step.kind == StepKind::Tween) RunKillCallbacks(AnimationKind::Tween, step.child);
            if (step.kind == StepKind::Sequence) RunKillCallbacks(AnimationKind::Sequence, step.child);
        }
    }
    TweenCallback& cb = CallbackOf(kind, slot, CallbackKind::Kill);
    if (cb) {
        // Moved out first: whatever the callback does, it cannot run twice.
        TweenCallback once = std::move(cb);
        cb.Reset();
        Call(once);
    }
}

void TweenCore::FlushGraveyard() {
    // A nested call returns at once; the outer loop picks up whatever was added meanwhile.
    if (flushing_) return;
    flushing_ = true;
    // Freeing destroys captured state, whose destructors may make or kill tweens: take
    // entries one at a time until none is left.
    while (!graveyard_.empty()) {
        // Copied and popped before freeing, because freeing can add entries to the graveyard.
        PhaseEntry e = graveyard_.back();
        graveyard_.pop_back();
        FreeNode(e.kind, e.slot);
    }
    flushing_ = false;
}

void TweenCore::FreeNode(AnimationKind kind, uint32_t slot) {
    if (kind == AnimationKind::Tween) {
        TweenCold& c = tweenCold_[slot];
        c.id.clear();  // keeps its capacity for the next tween in this slot
        c.link = {};
        c.onComplete.Reset();
        c.onKill.Reset();
        c.onUpdate.Reset();
        c.getter.Reset();
        setters_[slot].Reset();
        c.text.clear();
        tweens_[slot] = TweenNode{};
        // Released last, once the captured state is gone and the node is back to its defaults.
        tweens_.Release(slot);
        return;
    }
    SequenceNode& q = sequences_[slot];
    // Only the steps and their callbacks are freed here: child tweens and sequences have graveyard
    // entries of their own from MarkDead.
    for (uint32_t s = q.firstStep; s != kNone;) {
        Step& step = steps_[s];
        // Read before the release, after which the step is no longer ours.
        uint32_t next = step.next;
        if (step.kind == StepKind::Callback) {
            stepCallbacks_[step.child].Reset();
            stepCallbacks_.Release(step.child);
        }
        steps_.Release(s);
        s = next;
    }
    SequenceCold& c = sequenceCold_[slot];
    c.id.clear();
    c.link = {};
    c.onComplete.Reset();
    c.onKill.Reset();
    c.onUpdate.Reset();
    q = SequenceNode{};
    sequences_.Release(slot);
}

}  // namespace lh::detail
