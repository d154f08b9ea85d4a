/*
 * Advances the roots of one phase per update and carries them through start, render, loop changes
 * and end. Update takes a short step for a node that stays inside its loop and hands the others to
 * AdvanceRoot, which holds kBusy while callbacks may run. CompleteRoot and RestartRoot on a busy
 * node only record a request in deferred, and RunDeferred carries it out once kBusy is cleared.
 * Rendering and callbacks can kill the node, so kDead is tested before going further. Tweens jump
 * over loops by arithmetic, while sequences walk through them.
 */
#include "engine/tween/detail/TweenCore.h"
// [Clock]: advancing roots and tweens, starting and applying them, the end of a loop and of
// a root (completion and restart).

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
#include "engine/tween/detail/ShakePath.h"

namespace lh::detail {

using namespace tweencore;

// --- Update ------------------------------------------------------------------------------

void TweenCore::Update(UpdatePhase phase, float scaledDelta, float unscaledDelta) {
    // updatingPhase_ is -1 outside an update, so a value of 0 or more means a callback has called
    // back in.
    if (updatingPhase_ >= 0) {
        Log::Error("TweenEngine::Update: called from inside a tween callback; ignored");
        return;
    }
    Scope scope(*this);
    int p = static_cast<int>(phase);
    float scaled = NonNegative(scaledDelta);
    float unscaled = NonNegative(unscaledDelta);
    updatingPhase_ = p;
    ++iterating_;
    auto& list = lists_[p];
    bool stale = false;
    // Only what existed when the update began advances; newcomers wait for the next one.
    for (size_t i = 0, n = list.size(); i < n; ++i) {
        // A copy, so the entry stays usable if a callback makes the list grow.
        const PhaseEntry e = list[i];
        Timing& t = TimingOf(e.kind, e.slot);
        // A node's one valid entry carries its generation and stamp; dying, joining a
        // sequence or changing phase makes the entry stale. One test covers the usual case;
        // stale and merely paused entries are told apart only when it fails.
        if ((t.generation != e.generation) | (t.listStamp != e.stamp) |
            ((t.flags & (kDead | kNested | kPaused | kCompleted)) != 0)) {
            // A paused or completed node keeps its entry, since it may be resumed or restarted;
            // only entries that can no longer become valid ask for compaction.
            if (t.generation != e.generation || t.listStamp != e.stamp || t.Has(kDead | kNested))
                stale = true;
            continue;
        }
        if (LinkLost(e.kind, e.slot, t)) {
            KillNode(e.kind, e.slot);
            stale = true;
            continue;
        }
        float dt = t.Has(kUnscaled) ? unscaled : scaled;
        if (e.kind == AnimationKind::Tween) {
            // A false result has changed nothing, so AdvanceRoot below can apply the whole dt. If
            // the short step's render kills the tween, stale is not set here; the test above finds
            // the entry on the next update.
            if (StepWithinLoop(tweens_[e.slot], e.slot, dt)) continue;
        } else if ((t.flags & (kStarted | kHasUpdate)) == kStarted &&
                   t.local + dt < t.duration - kTimeEpsilon) {
            // The sequence's counterpart: one walk of its timeline, guarded (callbacks run in it).
            t.flags |= kBusy;
            MovePlayhead(e.slot, t.loop, t.local + dt, false);
            t.flags = static_cast<uint16_t>(t.flags & ~kBusy);
            // Completion or restart requested by a callback during the walk was only recorded,
            // because kBusy was set.
            if (t.deferred != Deferred::None && !t.Has(kDead)) RunDeferred(e.kind, e.slot);
            if (t.Has(kDead)) stale = true;
            continue;
        }
        AdvanceRoot(e.kind, e.slot, dt);
        if (t.Has(kDead)) stale = true;
    }
    --iterating_;
    updatingPhase_ = -1;
    // Compacting moves entries, so it waits until no loop is iterating over the lists.
    if (stale && iterating_ == 0) CompactList(p);
}

// Takes the full route for one root: start if needed, cross loops, run callbacks and handle the
// end. kBusy stays set throughout, so that a callback cannot complete or rewind the node while its
// time and loop are being changed.
void TweenCore::AdvanceRoot(AnimationKind kind, uint32_t slot, float dt) {
    Timing& t = TimingOf(kind, slot);
    t.flags |= kBusy;
    if (kind == AnimationKind::Tween)
        AdvanceTween(tweens_[slot], slot, dt);
    else
        AdvanceSequence(slot, dt);
    t.flags = static_cast<uint16_t>(t.flags & ~kBusy);
    if (t.deferred != Deferred::None && !t.Has(kDead)) RunDeferred(kind, slot);
}

void TweenCore::RunDeferred(AnimationKind kind, uint32_t slot) {
    Timing& t = TimingOf(kind, slot);
    Deferred d = t.deferred;
    // Cleared before acting, so a callback run by the action can record a new request without it
    // being wiped afterwards.
    t.deferred = Deferred::None;
    switch (d) {
        case Deferred::None:
            break;
        case Deferred::Complete:
            CompleteRoot(kind, slot);
            break;
        case Deferred::CompleteAndKill:
            CompleteRoot(kind, slot);
            // Needed as well as CompleteRoot, which kills the node only when kAutoKill is set.
            KillNode(kind, slot);
            break;
        case Deferred::Restart:
            RestartRoot(kind, slot);
            break;
    }
}

void TweenCore::AdvanceTween(TweenNode& n, uint32_t slot, float dt) {
    Timing& t = n.t;
    // A false result means the tween was killed or its target is gone, so there is nothing to
    // render.
    if (!t.Has(kStarted) && !StartTween(slot)) return;
    bool finished = false;
    if (t.duration <= 0) {
        t.local = 0;
        // With no duration a finite tween ends on its first advance, at its last loop; an endless
        // one renders again on each update and never finishes.
        if (t.Finite()) {
            t.loop = std::max(0, t.loops - 1);
            finished = true;
        }
    } else {
        float d = t.duration;
        t.local += dt;
        if (t.local >= d - kTimeEpsilon) {
            // With d = 1, a local time of 2.3 crosses 2 loops: loop grows by 2 and local becomes
            // 0.3. If the tween has 3 loops and was in loop 1, that passes the last one, so it
            // stops at loop 2 with local = 1. The epsilon counts a time just short of the boundary
            // as having reached it.
            auto crossed = static_cast<int64_t>(std::floor((t.local + kTimeEpsilon) / d));
            if (t.Finite() && t.loop + crossed > t.loops - 1) {
                t.loop = t.loops - 1;
                t.local = d;
                finished = true;
            } else {
                t.loop += static_cast<int32_t>(std::min<int64_t>(crossed, 1 << 30));
                // The epsilon can count a loop slightly early and leave a tiny negative remainder,
                // hence the lower limit of 0.
                t.local = std::max(0.0f, t.local - static_cast<float>(crossed) * d);
            }
        }
    }
    // Rendered before onUpdate, so the callback sees the target at its new value.
    RenderTween(n, slot);
    if (t.Has(kDead)) return;
    if (t.Has(kHasUpdate)) {
        CallReplaceable(tweenCold_[slot].onUpdate, t, kHasUpdate);
        if (t.Has(kDead)) return;
    }
    if (finished) ReachedEnd(AnimationKind::Tween, slot);
}

// Captures the starting value when the tween first plays, not when it is made, so it continues
// from wherever the target is by then. kStarted stays set through a restart, so the value is
// captured once. Returns false if the tween must not be rendered.
bool TweenCore::StartTween(uint32_t slot) {
    TweenNode& n = tweens_[slot];
    n.t.flags |= kStarted;
    if (n.kind == TweenKind::Custom) {
        if (!(n.options & kExplicitFrom)) {
            const ValueGetter& get = tweenCold_[slot].getter;
            if (get) {
                // The getter writes to a local that begins as the end value, so from receives a
                // defined value even if the call assigns nothing.
                TweenValue v = n.to;
                Call([&] { v = get(); });
                n.from = v;
            } else {
                n.from = n.to;
            }
        }
        // The getter is user code and may have killed the tween.
        return !n.t.Has(kDead);
    }
    Object* o = Object::Resolve(n.target);
    if (!o) {
        TargetLost(slot);
        return false;
    }
    // Relies on the order of TweenKind: kinds from GraphicColor onwards go through the
    // otherTargets_ function pointers, and those before it are cast to Transform. A new kind must
    // be placed on the side that matches its target.
    if (n.kind >= TweenKind::GraphicColor)
        return otherTargets_.start ? (this->*otherTargets_.start)(slot, o) : true;
    auto* tr = static_cast<Transform*>(o);
    switch (n.kind) {
        default:
            break;
        case TweenKind::Position:
            n.from = TweenValue::From(tr->Position());
            break;
        case TweenKind::LocalPosition:
        case TweenKind::Shake:
            n.from = TweenValue::From(tr->LocalPosition());
            break;
        case TweenKind::PositionAxis:
            // Axis kinds keep their single number in v[0], whichever axis they drive.
            n.from.v[0] = tr->Position()[n.axis];
            break;
        case TweenKind::LocalPositionAxis:
            n.from.v[0] = tr->LocalPosition()[n.axis];
            break;
        case TweenKind::AnchoredPosition:
            n.from = TweenValue::From(static_cast<RectTransform*>(tr)->AnchoredPosition());
            break;
        case TweenKind::AnchoredAxis:
            n.from.v[0] = static_cast<RectTransform*>(tr)->AnchoredPosition()[n.axis];
            break;
        case TweenKind::Rotation:
            n.from = TweenValue::From(tr->Rotation());
            break;
        case TweenKind::LocalRotation:
            n.from = TweenValue::From(tr->LocalRotation());
            break;
        case TweenKind::Scale:
            n.from = TweenValue::From(tr->LocalScale());
            break;
        case TweenKind::ScaleAxis:
            n.from.v[0] = tr->LocalScale()[n.axis];
            break;
        case TweenKind::SizeDelta:
            n.from = TweenValue::From(static_cast<RectTransform*>(tr)->SizeDelta());
            break;
        case TweenKind::SizeAxis:
            n.from.v[0] = static_cast<RectTransform*>(tr)->SizeDelta()[n.axis];
            break;
    }
    return true;
}

void TweenCore::TargetLost(uint32_t slot) {
    Timing& t = tweens_[slot].t;
    if (t.Has(kNested))
        t.flags |= kInert;  // the sequence carries on without it
    else
        KillNode(AnimationKind::Tween, slot);
}

// Writes the value for one moment to the target. e is the eased fraction within the loop, and p is
// e plus the number of incremental loops already passed, so interpolating with p carries on beyond
// the end value. The target is resolved on each call because it may have been destroyed since the
// last one.
void TweenCore::ApplyToTarget(TweenNode& n, uint32_t slot, float e, float p) {
    Object* o = Object::Resolve(n.target);
    if (!o) {
        TargetLost(slot);
        return;
    }
    if (n.kind >= TweenKind::GraphicColor) {
        if (otherTargets_.render) (this->*otherTargets_.render)(slot, o, e, p);
        return;
    }
    auto* tr = static_cast<Transform*>(o);
    switch (n.kind) {
        default:
            break;
        case TweenKind::Position:
            tr->SetPosition(Lerp3(n.from, n.to, p));
            break;
        case TweenKind::LocalPosition:
            tr->SetLocalPosition(Lerp3(n.from, n.to, p));
            break;
        case TweenKind::PositionAxis: {
            // The current vector is read back and one component replaced, so tweens on the other
            // axes of the same target keep their results.
            Vector3 v = tr->Position();
            v[n.axis] = Lerp1(n.from, n.to, p);
            tr->SetPosition(v);
            break;
        }
        case TweenKind::LocalPositionAxis: {
            Vector3 v = tr->LocalPosition();
            v[n.axis] = Lerp1(n.from, n.to, p);
            tr->SetLocalPosition(v);
            break;
        }
        case TweenKind::AnchoredPosition:
            static_cast<RectTransform*>(tr)->SetAnchoredPosition(Lerp2(n.from, n.to, p));
            break;
        case TweenKind::AnchoredAxis: {
            auto* rt = static_cast<RectTransform*>(tr);
            Vector2 v = rt->AnchoredPosition();
            v[n.axis] = Lerp1(n.from, n.to, p);
            rt->SetAnchoredPosition(v);
            break;
        }
        case TweenKind::Rotation:
            tr->SetRotation(Quaternion::SlerpUnclamped(n.from.As<Quaternion>(), n.to.As<Quaternion>(), p));
            break;
        case TweenKind::LocalRotation:
            tr->SetLocalRotation(
                Quaternion::SlerpUnclamped(n.from.As<Quaternion>(), n.to.As<Quaternion>(), p));
            break;
        case TweenKind::Scale:
            tr->SetLocalScale(Lerp3(n.from, n.to, p));
            break;
        case TweenKind::ScaleAxis: {
            Vector3 v = tr->LocalScale();
            v[n.axis] = Lerp1(n.from, n.to, p);
            tr->SetLocalScale(v);
            break;
        }
        case TweenKind::SizeDelta:
            static_cast<RectTransform*>(tr)->SetSizeDelta(Lerp2(n.from, n.to, p));
            break;
        case TweenKind::SizeAxis: {
            // The other component was fixed when the tween was made (to.v[1]).
            Vector2 v;
            v[n.axis] = Lerp1(n.from, n.to, p);
            v[1 - n.axis] = n.to.v[1];
            static_cast<RectTransform*>(tr)->SetSizeDelta(v);
            break;
        }
        case TweenKind::Shake: {
            // A shake has no increments: every loop shakes around the same rest position.
            ShakePath path{n.to.As<Vector3>(), n.count, n.randomness, n.seed, (n.options & kFadeOut) != 0};
            // OffsetAt clamps its argument, so an ease that overshoots [0, 1] rests at the start
            // position instead of leaving the path.
            Vector3 v = n.from.As<Vector3>() + path.OffsetAt(e);
            // The final position is rounded, not the offset: rest 0.4 plus offset 0.3 gives 1.
            if (n.options & kSnapping) v = {std::round(v.x), std::round(v.y), std::round(v.z)};
            tr->SetLocalPosition(v);
            break;
        }
    }
}

// Plays each crossed loop up to its end before beginning the next, so that callbacks late in a
// loop are not passed over. The node may die in any of these walks, hence the checks after them.
void TweenCore::AdvanceSequence(uint32_t slot, float dt) {
    SequenceNode& q = sequences_[slot];
    Timing& t = q.t;
    t.flags |= kStarted | kLocked;
    bool finished = false;
    float d = t.duration;
    if (d <= 0) {
        // A timeline of no length plays one whole loop per update.
        MovePlayhead(slot, t.loop, 0, false);
        if (t.Has(kDead)) return;
        if (t.Finite() && t.loop >= t.loops - 1)
            finished = true;
        else
            BeginPass(slot, t.loop + 1);
    } else {
        // With d = 1, local 0.5 and dt 1.7 give 2.2: two loops are played to their ends and the
        // third is placed at 0.2.
        float local = t.local + dt;
        int wraps = 0;
        while (local >= d - kTimeEpsilon) {
            if (t.Finite() && t.loop >= t.loops - 1) {
                local = d;
                finished = true;
                break;
            }
            MovePlayhead(slot, t.loop, d, false);
            if (t.Has(kDead)) return;
            local = std::max(0.0f, local - d);
            BeginPass(slot, t.loop + 1);
            if (t.Has(kDead)) return;
            // Bounds the work of a huge delta or a very short timeline.
            if (++wraps >= kMaxLoopWrapsPerUpdate && local >= d) {
                // A delta of many loops: skip the whole loops left, silently.
                auto more = static_cast<int64_t>(std::floor(local / d));
                // Stops at the last loop. With d = 1, local 5.4 and 3 loops left, more is 3 and
                // local becomes 2.4, so the test below ends the sequence at d; an endless one
                // skips 5 and goes on at 0.4.
                if (t.Finite()) more = std::min<int64_t>(more, t.loops - 1 - t.loop);
                if (more > 0) {
                    // suppress_ is a counter, so silent sections can nest.
                    ++suppress_;
                    BeginPass(slot, t.loop + static_cast<int32_t>(more));
                    --suppress_;
                    local -= static_cast<float>(more) * d;
                }
                if (t.Finite() && t.loop >= t.loops - 1 && local >= d - kTimeEpsilon) {
                    local = d;
                    finished = true;
                }
                local = std::min(local, d);
                break;
            }
        }
        // Also makes the final walk to d when the last loop has been reached.
        MovePlayhead(slot, t.loop, local, false);
        if (t.Has(kDead)) return;
    }
    if (t.Has(kHasUpdate)) {
        CallReplaceable(sequenceCold_[slot].onUpdate, t, kHasUpdate);
        if (t.Has(kDead)) return;
    }
    if (finished) ReachedEnd(AnimationKind::Sequence, slot);
}

// Places a sequence at a time measured across all its loops. Going forwards, it plays out the
// passes in between; going backwards, it moves straight to the wanted loop and time.
void TweenCore::GotoSequence(uint32_t slot, float time, int32_t increment) {
    SequenceNode& q = sequences_[slot];
    Timing& t = q.t;
    if (t.Has(kInert | kDead)) return;
    if (LinkLost(AnimationKind::Sequence, slot, t)) {
        // Set inert rather than killed, so later calls return at once.
        t.flags |= kInert;
        return;
    }
    int32_t loop;
    float local;
    Locate(t, time, loop, local);
    bool started = t.Has(kStarted);
    // A sequence at the start of a fresh pass (reached < 0) is walked even in place, so that
    // its callbacks at time 0 run once per pass.
    if (started && loop == t.loop && local == t.local && increment == t.parentIncrement && q.reached >= 0)
        return;
    // onComplete belongs to arriving at the end, so a sequence already there must not report it
    // again.
    bool wasAtEnd = started && t.AtEnd();
    bool forward = !started || loop > t.loop || (loop == t.loop && local >= t.local);
    t.flags |= kStarted | kLocked;
    t.parentIncrement = increment;
    if (forward) {
        int wraps = 0;
        while (t.loop < loop) {
            MovePlayhead(slot, t.loop, t.duration, false);
            if (t.Has(kDead)) return;
            // Beyond the limit the remaining passes are skipped silently, and the walk below
            // places the final loop.
            if (++wraps >= kMaxLoopWrapsPerUpdate) {
                ++suppress_;
                BeginPass(slot, loop);
                --suppress_;
                break;
            }
            BeginPass(slot, t.loop + 1);
            if (t.Has(kDead)) return;
        }
    }
    MovePlayhead(slot, loop, local, false);
    if (t.Has(kDead)) return;
    if (t.Has(kHasUpdate)) {
        CallReplaceable(sequenceCold_[slot].onUpdate, t, kHasUpdate);
        if (t.Has(kDead)) return;
    }
    if (t.Has(kHasComplete) && !wasAtEnd && t.AtEnd() && suppress_ == 0)
        CallReplaceable(sequenceCold_[slot].onComplete, t, kHasComplete);
}

// --- End, completion, restart --------------------------------------------------------------

void TweenCore::ReachedEnd(AnimationKind kind, uint32_t slot) {
    Timing& t = TimingOf(kind, slot);
    // Set before onComplete, so that a completion requested inside the callback returns at once.
    t.flags |= kCompleted;
    if (t.Has(kHasComplete)) {
        CallReplaceable(CallbackOf(kind, slot, CallbackKind::Complete), t, kHasComplete);
        if (t.Has(kDead)) return;
    }
    if (t.Has(kAutoKill)) KillNode(kind, slot);
}

// Takes a root to its end now, rendering the final state before ReachedEnd reports it. A node that
// is already completed or dead is left alone, and one that has not started is started first.
void TweenCore::CompleteRoot(AnimationKind kind, uint32_t slot) {
    Timing& t = TimingOf(kind, slot);
    if (t.Has(kDead | kCompleted)) return;
    if (t.Has(kBusy)) {
        // Does not replace an earlier request, whereas RestartRoot overwrites whatever is
        // recorded.
        if (t.deferred == Deferred::None) t.deferred = Deferred::Complete;
        return;
    }
    t.flags |= kBusy;
    // An endless root has no last loop, so it completes the one it is in; 3 loops give index 2.
    int32_t last = t.Finite() ? std::max(0, t.loops - 1) : t.loop;
    if (kind == AnimationKind::Tween) {
        if (t.Has(kStarted) || StartTween(slot)) {
            t.loop = last;
            t.local = t.duration;
            RenderTween(tweens_[slot], slot);
            if (!t.Has(kDead))
                if (t.Has(kHasUpdate)) CallReplaceable(tweenCold_[slot].onUpdate, t, kHasUpdate);
        }
    } else {
        t.flags |= kStarted | kLocked;
        // Finish the current loop as playing would (its callbacks still ahead run), then
        // jump to the end of the last loop without running anything of the loops between.
        MovePlayhead(slot, t.loop, t.duration, false);
        if (!t.Has(kDead) && last != t.loop) {
            ++suppress_;
            BeginPass(slot, last);
            if (!t.Has(kDead)) MovePlayhead(slot, last, t.duration, false);
            --suppress_;
        }
        if (!t.Has(kDead))
            if (t.Has(kHasUpdate)) CallReplaceable(sequenceCold_[slot].onUpdate, t, kHasUpdate);
    }
    // Cleared before ReachedEnd, so a RestartRoot called from onComplete acts immediately instead
    // of being deferred.
    t.flags = static_cast<uint16_t>(t.flags & ~kBusy);
    if (t.Has(kDead)) return;
    ReachedEnd(kind, slot);
    // Handles requests that callbacks recorded while kBusy was set.
    if (!t.Has(kDead) && t.deferred != Deferred::None) RunDeferred(kind, slot);
}

// Rewinds a root to the start of loop 0 and clears pause and completion, so that Update advances
// it again. The starting values captured earlier are kept.
void TweenCore::RestartRoot(AnimationKind kind, uint32_t slot) {
    Timing& t = TimingOf(kind, slot);
    if (t.Has(kDead)) return;
    if (t.Has(kBusy)) {
        t.deferred = Deferred::Restart;
        return;
    }
    t.flags = static_cast<uint16_t>(t.flags & ~(kCompleted | kPaused));
    // Nothing has been applied yet, so there is nothing to rewind; the first advance will start
    // it.
    if (!t.Has(kStarted)) return;
    t.flags |= kBusy;
    if (kind == AnimationKind::Tween) {
        t.loop = 0;
        t.local = 0;
        // Puts the target back at once, without waiting for the next update.
        RenderTween(tweens_[slot], slot);
    } else {
        // Raised so that steps passed during the backward walk do not report completion.
        ++suppress_;
        MovePlayhead(slot, 0, 0, true);
        --suppress_;
        ResetMarks(slot);
    }
    t.flags = static_cast<uint16_t>(t.flags & ~kBusy);
}

}  // namespace lh::detail
