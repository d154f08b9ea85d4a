#include "engine/tween/detail/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/tween/detail/EaseCurves.h"
#include "engine/tween/detail/ShakePath.h"
#include "engine/tween/detail/Typewriter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace lh::detail {

namespace {

// Generations are unique across every engine of the process, so a handle kept from one
// engine never matches a node of the next.
uint32_t g_generation = 0;

uint32_t NextGeneration() {
    if (++g_generation == 0) ++g_generation;
    return g_generation;
}

float NonNegative(float dt) { return dt > 0.0f ? dt : 0.0f; }  // NaN counts as 0

const char* KindName(AnimationKind kind) { return kind == AnimationKind::Sequence ? "Sequence" : "Tween"; }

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

/// The material a renderer tween works on, or nullptr when there is none any more.
Material* MaterialOf(Object* target, const TweenNode& n) {
    auto* r = static_cast<Renderer*>(static_cast<Component*>(target));
    return n.axis == 1 ? r->SharedMaterial() : &r->GetMaterial();
}

/// Runs an OnUpdate or OnComplete callback, which may set a new one (or clear it) while it
/// runs: it runs from a local, so that cannot destroy it, and goes back unless replaced.
[[gnu::noinline]] void CallReplaceable(TweenCallback& slot, const Timing& t, uint16_t presentBit) {
    TweenCallback running = std::move(slot);
    Call(running);
    if (!slot && t.Has(presentBit)) slot = std::move(running);
}

Vector3 Lerp3(const TweenValue& a, const TweenValue& b, float p) {
    return {a.v[0] + (b.v[0] - a.v[0]) * p, a.v[1] + (b.v[1] - a.v[1]) * p, a.v[2] + (b.v[2] - a.v[2]) * p};
}
Vector2 Lerp2(const TweenValue& a, const TweenValue& b, float p) {
    return {a.v[0] + (b.v[0] - a.v[0]) * p, a.v[1] + (b.v[1] - a.v[1]) * p};
}
float Lerp1(const TweenValue& a, const TweenValue& b, float p) { return a.v[0] + (b.v[0] - a.v[0]) * p; }

}  // namespace

// --- Configuration -----------------------------------------------------------------------

TweenCore::TweenCore(const TweenSettings& settings) { Configure(settings); }

TweenCore::~TweenCore() = default;  // drops everything; no callback runs

void TweenCore::Configure(const TweenSettings& settings) {
    settings_ = settings;
    tweenCapacity_ = std::max(tweenCapacity_, static_cast<size_t>(std::max(1, settings.tweenCapacity)));
    sequenceCapacity_ =
        std::max(sequenceCapacity_, static_cast<size_t>(std::max(1, settings.sequenceCapacity)));
    settings_.tweenCapacity = static_cast<int>(tweenCapacity_);
    settings_.sequenceCapacity = static_cast<int>(sequenceCapacity_);
    tweens_.Reserve(tweenCapacity_);
    tweenCold_.Reserve(tweens_.Reserved());
    setters_.Reserve(tweens_.Reserved());
    sequences_.Reserve(sequenceCapacity_);
    sequenceCold_.Reserve(sequences_.Reserved());
    steps_.Reserve(sequenceCapacity_ * 4);
    stepCallbacks_.Reserve(sequenceCapacity_ * 2);
    size_t roots = tweenCapacity_ + sequenceCapacity_;
    for (auto& list : lists_) list.reserve(roots);
    graveyard_.reserve(roots);
}

// --- Creation ----------------------------------------------------------------------------

AnimationId TweenCore::NewTween(TweenKind kind, ObjectHandle target, float duration) {
    if (std::isnan(duration)) {
        Log::Error("Tween: the duration is not a number; the tween jumps to its end");
        duration = 0;
    }
    if (liveTweens_ >= tweenCapacity_) {
        size_t grown = tweenCapacity_ * 2;
        Log::Warning("Tweens: more than " + std::to_string(tweenCapacity_) +
                     " tweens alive at once; the capacity grows to " + std::to_string(grown) +
                     " (configure a larger capacity so that play does not grow it)");
        tweenCapacity_ = grown;
        settings_.tweenCapacity = static_cast<int>(grown);
        tweens_.Reserve(grown);
        for (auto& list : lists_) list.reserve(tweenCapacity_ + sequenceCapacity_);
        graveyard_.reserve(tweenCapacity_ + sequenceCapacity_);
    }
    uint32_t slot = tweens_.Allocate();
    tweenCold_.Reserve(tweens_.Reserved());
    setters_.Reserve(tweens_.Reserved());
    ++liveTweens_;
    TweenNode& n = tweens_[slot];
    n = TweenNode{};
    n.kind = kind;
    n.target = target;
    Timing& t = n.t;
    t.SetDuration(duration);
    t.generation = NextGeneration();
    t.flags = static_cast<uint16_t>(kAlive | (settings_.defaultAutoKill ? kAutoKill : 0) |
                                    (settings_.defaultAutoPlay ? 0 : kPaused));
    t.phase = settings_.defaultUpdatePhase;
    AddToPhaseList(AnimationKind::Tween, slot);
    return {slot, t.generation, AnimationKind::Tween};
}

AnimationId TweenCore::NewSequence() {
    if (liveSequences_ >= sequenceCapacity_) {
        size_t grown = sequenceCapacity_ * 2;
        Log::Warning("Tweens: more than " + std::to_string(sequenceCapacity_) +
                     " sequences alive at once; the capacity grows to " + std::to_string(grown) +
                     " (configure a larger capacity so that play does not grow it)");
        sequenceCapacity_ = grown;
        settings_.sequenceCapacity = static_cast<int>(grown);
        sequences_.Reserve(grown);
        steps_.Reserve(grown * 4);
        stepCallbacks_.Reserve(grown * 2);
        for (auto& list : lists_) list.reserve(tweenCapacity_ + sequenceCapacity_);
        graveyard_.reserve(tweenCapacity_ + sequenceCapacity_);
    }
    uint32_t slot = sequences_.Allocate();
    sequenceCold_.Reserve(sequences_.Reserved());
    ++liveSequences_;
    SequenceNode& q = sequences_[slot];
    q = SequenceNode{};
    Timing& t = q.t;
    t.generation = NextGeneration();
    t.flags = static_cast<uint16_t>(kAlive | (settings_.defaultAutoKill ? kAutoKill : 0) |
                                    (settings_.defaultAutoPlay ? 0 : kPaused));
    t.phase = settings_.defaultUpdatePhase;
    AddToPhaseList(AnimationKind::Sequence, slot);
    return {slot, t.generation, AnimationKind::Sequence};
}

void TweenCore::AddToPhaseList(AnimationKind kind, uint32_t slot) {
    Timing& t = TimingOf(kind, slot);
    int phase = static_cast<int>(t.phase);
    auto& list = lists_[phase];
    // Entries of dead or moved nodes linger until their list is walked; a full list is
    // compacted first, unless someone is walking it (then it grows instead).
    if (list.size() == list.capacity() && iterating_ == 0) CompactList(phase);
    ++t.listStamp;
    list.push_back({slot, t.generation, t.listStamp, kind});
}

bool TweenCore::EntryValid(const PhaseEntry& e, int phase) {
    const Timing& t = TimingOf(e.kind, e.slot);
    return t.generation == e.generation && t.listStamp == e.stamp && !t.Has(kDead | kNested) &&
           static_cast<int>(t.phase) == phase;
}

void TweenCore::CompactList(int phase) {
    auto& list = lists_[phase];
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const PhaseEntry& e) { return !EntryValid(e, phase); }),
        list.end());
}

// --- Handles -----------------------------------------------------------------------------

Timing* TweenCore::ResolveAny(AnimationId id) {
    if (id.generation == 0) return nullptr;
    Timing* t = nullptr;
    if (id.kind == AnimationKind::Tween && tweens_.Contains(id.slot))
        t = &tweens_[id.slot].t;
    else if (id.kind == AnimationKind::Sequence && sequences_.Contains(id.slot))
        t = &sequences_[id.slot].t;
    if (!t || t->generation != id.generation || t->Has(kDead)) return nullptr;
    return t;
}

Timing* TweenCore::Resolve(AnimationId id) { return ResolveAny(id); }

Timing* TweenCore::ResolveRoot(AnimationId id, const char* operation) {
    Timing* t = ResolveAny(id);
    if (t && t->Has(kNested)) {
        Log::Error(std::string(KindName(id.kind)) + "::" + operation +
                   ": it is a step of a sequence, which drives it; control the sequence instead");
        return nullptr;
    }
    return t;
}

void TweenCore::SetEase(AnimationId id, Ease ease) {
    if (Timing* t = ResolveAny(id)) t->ease = ease;
}

void TweenCore::SetLoops(AnimationId id, int loops, LoopType type) {
    Timing* t = ResolveAny(id);
    if (!t) return;
    if (t->Has(kNested)) {
        Log::Error(std::string(KindName(id.kind)) +
                   "::SetLoops: it is already a step of a sequence; set loops before adding it");
        return;
    }
    t->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    t->loopType = type;
}

void TweenCore::SetId(AnimationId id, std::string_view stringId) {
    if (ResolveAny(id)) IdOf(id.kind, id.slot).assign(stringId.data(), stringId.size());
}

void TweenCore::SetPhase(AnimationId id, UpdatePhase phase) {
    Timing* t = ResolveAny(id);
    if (!t || t->Has(kNested) || t->phase == phase) return;
    t->phase = phase;
    AddToPhaseList(id.kind, id.slot);  // the old entry no longer matches and is dropped later
}

void TweenCore::SetUnscaled(AnimationId id, bool unscaled) {
    if (Timing* t = ResolveAny(id))
        t->flags = static_cast<uint16_t>(unscaled ? (t->flags | kUnscaled) : (t->flags & ~kUnscaled));
}

void TweenCore::SetAutoKill(AnimationId id, bool autoKill) {
    if (Timing* t = ResolveAny(id))
        t->flags = static_cast<uint16_t>(autoKill ? (t->flags | kAutoKill) : (t->flags & ~kAutoKill));
}

void TweenCore::SetLink(AnimationId id, const Object* owner) {
    Timing* t = ResolveAny(id);
    if (!t) return;
    (id.kind == AnimationKind::Tween ? tweenCold_[id.slot].link : sequenceCold_[id.slot].link) =
        owner ? owner->Handle() : ObjectHandle{};
    t->flags = static_cast<uint16_t>(owner ? (t->flags | kLinked) : (t->flags & ~kLinked));
}

TweenCallback& TweenCore::CallbackOf(AnimationKind kind, uint32_t slot, CallbackKind which) {
    if (kind == AnimationKind::Tween) {
        TweenCold& c = tweenCold_[slot];
        return which == CallbackKind::Complete ? c.onComplete
                                               : (which == CallbackKind::Kill ? c.onKill : c.onUpdate);
    }
    SequenceCold& c = sequenceCold_[slot];
    return which == CallbackKind::Complete ? c.onComplete
                                           : (which == CallbackKind::Kill ? c.onKill : c.onUpdate);
}

void TweenCore::SetCallback(AnimationId id, CallbackKind kind, TweenCallback&& callback) {
    if (!ResolveAny(id)) return;
    TweenCallback& slot = CallbackOf(id.kind, id.slot, kind);
    Timing& t = TimingOf(id.kind, id.slot);
    slot = std::move(callback);
    uint16_t bit =
        kind == CallbackKind::Update ? kHasUpdate : (kind == CallbackKind::Complete ? kHasComplete : 0);
    t.flags = static_cast<uint16_t>(slot ? (t.flags | bit) : (t.flags & ~bit));
}

void TweenCore::Play(AnimationId id) {
    if (Timing* t = ResolveRoot(id, "Play")) t->flags = static_cast<uint16_t>(t->flags & ~kPaused);
}

void TweenCore::Pause(AnimationId id) {
    if (Timing* t = ResolveRoot(id, "Pause")) t->flags |= kPaused;
}

void TweenCore::Kill(AnimationId id, bool complete) {
    Timing* t = ResolveRoot(id, "Kill");
    if (!t) return;
    Scope scope(*this);
    if (complete) {
        if (t->Has(kBusy)) {
            t->deferred = Deferred::CompleteAndKill;  // after the walk that is calling us
            return;
        }
        CompleteRoot(id.kind, id.slot);
    }
    KillNode(id.kind, id.slot);
}

void TweenCore::Complete(AnimationId id) {
    if (!ResolveRoot(id, "Complete")) return;
    Scope scope(*this);
    CompleteRoot(id.kind, id.slot);
}

void TweenCore::Restart(AnimationId id) {
    if (!ResolveRoot(id, "Restart")) return;
    Scope scope(*this);
    RestartRoot(id.kind, id.slot);
}

AnimationState TweenCore::Query(AnimationId id) {
    AnimationState s;
    Timing* t = ResolveAny(id);
    if (!t) return s;
    s.alive = true;
    s.started = t->Has(kStarted);
    s.paused = t->Has(kPaused);
    s.complete = t->Has(kCompleted);
    s.nested = t->Has(kNested);
    s.playing = !s.paused && !s.complete;
    s.duration = t->duration;
    s.elapsed = static_cast<float>(t->loop) * t->duration + t->local;
    s.loops = t->loops;
    s.completedLoops = t->AtEnd() ? t->loops : t->loop;
    return s;
}

std::string_view TweenCore::StringId(AnimationId id) {
    if (!ResolveAny(id)) return {};
    return IdOf(id.kind, id.slot);
}

// --- Sequence building --------------------------------------------------------------------

namespace {
bool ValidTime(float time) { return std::isfinite(time) && time >= 0.0f; }
}  // namespace

Timing* TweenCore::ResolveBuildable(AnimationId sequence, const char* operation) {
    // Messages are only built on failure: building sequences in play allocates nothing.
    auto fail = [operation](const char* why) {
        Log::Error(std::string("Sequence::") + operation + ": " + why);
        return nullptr;
    };
    Timing* st = sequence.kind == AnimationKind::Sequence ? ResolveAny(sequence) : nullptr;
    if (!st) return fail("the sequence is not alive (null, killed or completed)");
    if (st->Has(kNested))
        return fail("the sequence is already a step of another sequence; finish building it first");
    if (st->Has(kLocked)) return fail("the sequence has started playing; steps can only be added before");
    return st;
}

uint32_t TweenCore::NewStep(uint32_t sequence, StepKind kind, float time) {
    uint32_t s = steps_.Allocate();
    Step& step = steps_[s];
    step = Step{};
    step.kind = kind;
    step.time = time;
    // Keep the list in timeline order (start time, then insertion order).
    SequenceNode& q = sequences_[sequence];
    uint32_t after = q.lastStep;
    while (after != kNone && steps_[after].time > time) after = steps_[after].prev;
    step.prev = after;
    step.next = after == kNone ? q.firstStep : steps_[after].next;
    if (step.next != kNone)
        steps_[step.next].prev = s;
    else
        q.lastStep = s;
    if (after != kNone)
        steps_[after].next = s;
    else
        q.firstStep = s;
    return s;
}

void TweenCore::PlaceStep(AnimationId sequence, AnimationId step, StepPlace place, float time,
                          const char* operation) {
    if (!ResolveBuildable(sequence, operation)) return;
    auto fail = [operation](const std::string& why) {
        Log::Error(std::string("Sequence::") + operation + ": " + why);
    };
    Timing* ct = ResolveAny(step);
    if (!ct) return fail("the step is not an alive tween or sequence");
    if (step == sequence) return fail("a sequence cannot be a step of itself");
    if (ct->Has(kNested)) return fail("the step is already part of a sequence");
    if (ct->Has(kStarted))
        return fail("the step has already started playing on its own; add steps in the frame they are made");
    if (place == StepPlace::Time && !ValidTime(time))
        return fail("the time must be a number >= 0 (got " + std::to_string(time) + ")");
    if (!ct->Finite()) {
        Log::Warning(std::string("Sequence::") + operation +
                     ": the step loops forever; inside a sequence it plays one loop");
        ct->loops = 1;
    }
    SequenceNode& q = sequences_[sequence.slot];
    float at = place == StepPlace::End ? q.t.duration : (place == StepPlace::Join ? q.lastStart : time);
    uint32_t s =
        NewStep(sequence.slot, step.kind == AnimationKind::Tween ? StepKind::Tween : StepKind::Sequence, at);
    Step& entry = steps_[s];
    entry.child = step.slot;
    entry.childTotal = ct->Total();
    ct->flags = static_cast<uint16_t>((ct->flags | kNested) & ~kPaused);
    if (step.kind == AnimationKind::Sequence) ct->flags |= kLocked;
    q.t.SetDuration(std::max(q.t.duration, at + entry.childTotal));
    q.lastStart = at;
}

void TweenCore::AddInterval(AnimationId sequence, float seconds) {
    Timing* st = ResolveBuildable(sequence, "AppendInterval");
    if (!st) return;
    if (!ValidTime(seconds)) {
        Log::Error("Sequence::AppendInterval: the interval must be a number >= 0 (got " +
                   std::to_string(seconds) + ")");
        return;
    }
    SequenceNode& q = sequences_[sequence.slot];
    q.lastStart = q.t.duration;
    q.t.SetDuration(q.t.duration + seconds);
}

void TweenCore::AddCallback(AnimationId sequence, bool atEnd, float time, TweenCallback&& callback) {
    const char* operation = atEnd ? "AppendCallback" : "InsertCallback";
    if (!ResolveBuildable(sequence, operation)) return;
    if (!atEnd && !ValidTime(time)) {
        Log::Error(std::string("Sequence::") + operation + ": the time must be a number >= 0 (got " +
                   std::to_string(time) + ")");
        return;
    }
    SequenceNode& q = sequences_[sequence.slot];
    float at = atEnd ? q.t.duration : time;
    uint32_t s = NewStep(sequence.slot, StepKind::Callback, at);
    uint32_t c = stepCallbacks_.Allocate();
    stepCallbacks_[c] = std::move(callback);
    steps_[s].child = c;
    q.t.SetDuration(std::max(q.t.duration, at));
    q.lastStart = at;
}

// --- Update ------------------------------------------------------------------------------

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
    if (t.loopType == LoopType::Yoyo && (t.loop & 1)) f = 1.0f - f;
    Ease ease = Resolved(t.ease);
    float e = ease == Ease::Linear || ease == Ease::Unset ? Mathf::Clamp01(f) : curves::Evaluate(ease, f);
    int32_t increments = t.parentIncrement + (t.loopType == LoopType::Incremental ? t.loop : 0);
    float p = increments == 0 ? e : e + static_cast<float>(increments);
    if (n.kind != TweenKind::Custom) return ApplyToTarget(n, slot, e, p);
    TweenValue v;
    v.v[0] = n.from.v[0] + (n.to.v[0] - n.from.v[0]) * p;
    for (int c = 1; c < n.components; ++c) v.v[c] = n.from.v[c] + (n.to.v[c] - n.from.v[c]) * p;
    if (const ValueSetter& set = setters_[slot]) Call(set, v);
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
    if (started && loop == t.loop && local == t.local && increment == t.parentIncrement) return;
    if (!started && !StartTween(slot)) return;
    bool wasAtEnd = started && t.Has(kHasComplete) && t.AtEnd();
    t.loop = loop;
    t.local = local;
    t.parentIncrement = increment;
    RenderTween(n, slot);
    if (t.Has(kDead | kInert)) return;
    if (t.Has(kHasUpdate)) {
        CallReplaceable(tweenCold_[slot].onUpdate, t, kHasUpdate);
        if (t.Has(kDead)) return;
    }
    if (t.Has(kHasComplete) && !wasAtEnd && t.AtEnd() && suppress_ == 0)
        CallReplaceable(tweenCold_[slot].onComplete, t, kHasComplete);
}

[[gnu::always_inline]] inline bool TweenCore::StepWithinLoop(TweenNode& n, uint32_t slot, float dt) {
    // Most updates of most tweens: started, inside a loop, no per-update callback. Nothing
    // runs after the render, so no re-entrancy guard is needed.
    Timing& t = n.t;
    if ((t.flags & (kStarted | kHasUpdate)) != kStarted) return false;
    float local = t.local + dt;
    if (!(local < t.duration - kTimeEpsilon)) return false;
    t.local = local;
    RenderAt(n, slot, local * t.invDuration);  // inside the loop: no end-of-loop case
    return true;
}

void TweenCore::Update(UpdatePhase phase, float scaledDelta, float unscaledDelta) {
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
        const PhaseEntry e = list[i];
        Timing& t = TimingOf(e.kind, e.slot);
        // A node's one valid entry carries its generation and stamp; dying, joining a
        // sequence or changing phase makes the entry stale. One test covers the usual case;
        // stale and merely paused entries are told apart only when it fails.
        if ((t.generation != e.generation) | (t.listStamp != e.stamp) |
            ((t.flags & (kDead | kNested | kPaused | kCompleted)) != 0)) {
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
            if (StepWithinLoop(tweens_[e.slot], e.slot, dt)) continue;
        } else if ((t.flags & (kStarted | kHasUpdate)) == kStarted &&
                   t.local + dt < t.duration - kTimeEpsilon) {
            // The sequence's counterpart: one walk of its timeline, guarded (callbacks run in it).
            t.flags |= kBusy;
            MovePlayhead(e.slot, t.loop, t.local + dt, false);
            t.flags = static_cast<uint16_t>(t.flags & ~kBusy);
            if (t.deferred != Deferred::None && !t.Has(kDead)) RunDeferred(e.kind, e.slot);
            if (t.Has(kDead)) stale = true;
            continue;
        }
        AdvanceRoot(e.kind, e.slot, dt);
        if (t.Has(kDead)) stale = true;
    }
    --iterating_;
    updatingPhase_ = -1;
    if (stale && iterating_ == 0) CompactList(p);
}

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
    t.deferred = Deferred::None;
    switch (d) {
        case Deferred::None:
            break;
        case Deferred::Complete:
            CompleteRoot(kind, slot);
            break;
        case Deferred::CompleteAndKill:
            CompleteRoot(kind, slot);
            KillNode(kind, slot);
            break;
        case Deferred::Restart:
            RestartRoot(kind, slot);
            break;
    }
}

void TweenCore::AdvanceTween(TweenNode& n, uint32_t slot, float dt) {
    Timing& t = n.t;
    if (!t.Has(kStarted) && !StartTween(slot)) return;
    bool finished = false;
    if (t.duration <= 0) {
        t.local = 0;
        if (t.Finite()) {
            t.loop = std::max(0, t.loops - 1);
            finished = true;
        }
    } else {
        float d = t.duration;
        t.local += dt;
        if (t.local >= d - kTimeEpsilon) {
            auto crossed = static_cast<int64_t>(std::floor((t.local + kTimeEpsilon) / d));
            if (t.Finite() && t.loop + crossed > t.loops - 1) {
                t.loop = t.loops - 1;
                t.local = d;
                finished = true;
            } else {
                t.loop += static_cast<int32_t>(std::min<int64_t>(crossed, 1 << 30));
                t.local = std::max(0.0f, t.local - static_cast<float>(crossed) * d);
            }
        }
    }
    RenderTween(n, slot);
    if (t.Has(kDead)) return;
    if (t.Has(kHasUpdate)) {
        CallReplaceable(tweenCold_[slot].onUpdate, t, kHasUpdate);
        if (t.Has(kDead)) return;
    }
    if (finished) ReachedEnd(AnimationKind::Tween, slot);
}

bool TweenCore::StartTween(uint32_t slot) {
    TweenNode& n = tweens_[slot];
    n.t.flags |= kStarted;
    if (n.kind == TweenKind::Custom) {
        if (!(n.options & kExplicitFrom)) {
            const ValueGetter& get = tweenCold_[slot].getter;
            if (get) {
                TweenValue v = n.to;
                Call([&] { v = get(); });
                n.from = v;
            } else {
                n.from = n.to;
            }
        }
        return !n.t.Has(kDead);
    }
    Object* o = Object::Resolve(n.target);
    if (!o) {
        TargetLost(slot);
        return false;
    }
    if (n.kind >= TweenKind::GraphicColor) return StartOther(slot, o);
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

bool TweenCore::StartOther(uint32_t slot, Object* o) {
    TweenNode& n = tweens_[slot];
    switch (n.kind) {
        case TweenKind::GraphicColor:
            n.from = TweenValue::From(static_cast<Graphic*>(o)->color);
            break;
        case TweenKind::GraphicAlpha:
            n.from.v[0] = static_cast<Graphic*>(o)->color.a;
            break;
        case TweenKind::MaterialColor:
        case TweenKind::MaterialAlpha:
        case TweenKind::TextureOffset: {
            Material* m = MaterialOf(o, n);
            if (!m) {
                TargetLost(slot);
                return false;
            }
            if (n.kind == TweenKind::TextureOffset)
                n.from = TweenValue::From(m->GetTextureOffset(n.propertyId));
            else if (n.kind == TweenKind::MaterialColor)
                n.from = TweenValue::From(m->GetColor(n.propertyId));
            else
                n.from.v[0] = m->GetColor(n.propertyId).a;
            break;
        }
        case TweenKind::FieldOfView:
            n.from.v[0] = static_cast<Camera*>(o)->fieldOfView;
            break;
        default:
            break;  // a typewriter replaces the text and needs no start value
    }
    return true;
}

void TweenCore::RenderOther(uint32_t slot, Object* o, float e, float p) {
    TweenNode& n = tweens_[slot];
    switch (n.kind) {
        case TweenKind::GraphicColor: {
            const float* a = n.from.v;
            const float* b = n.to.v;
            static_cast<Graphic*>(o)->color = Color(a[0] + (b[0] - a[0]) * p, a[1] + (b[1] - a[1]) * p,
                                                    a[2] + (b[2] - a[2]) * p, a[3] + (b[3] - a[3]) * p);
            break;
        }
        case TweenKind::GraphicAlpha:
            static_cast<Graphic*>(o)->color.a = Lerp1(n.from, n.to, p);
            break;
        case TweenKind::MaterialColor:
        case TweenKind::MaterialAlpha:
        case TweenKind::TextureOffset: {
            Material* m = MaterialOf(o, n);
            if (!m) {
                TargetLost(slot);
                return;
            }
            if (n.kind == TweenKind::TextureOffset) {
                m->SetTextureOffset(n.propertyId, Lerp2(n.from, n.to, p));
            } else if (n.kind == TweenKind::MaterialColor) {
                const float* a = n.from.v;
                const float* b = n.to.v;
                m->SetColor(n.propertyId, Color(a[0] + (b[0] - a[0]) * p, a[1] + (b[1] - a[1]) * p,
                                                a[2] + (b[2] - a[2]) * p, a[3] + (b[3] - a[3]) * p));
            } else {
                Color c = m->GetColor(n.propertyId);
                c.a = Lerp1(n.from, n.to, p);
                m->SetColor(n.propertyId, c);
            }
            break;
        }
        case TweenKind::FieldOfView:
            static_cast<Camera*>(o)->fieldOfView = Lerp1(n.from, n.to, p);
            break;
        case TweenKind::Text: {
            // Characters appear at even steps of (eased) progress; increments do not apply.
            auto shown =
                static_cast<int32_t>(std::floor(Mathf::Clamp01(e) * static_cast<float>(n.count) + 1e-4f));
            if (shown > n.count) shown = n.count;
            if (shown == n.shown) break;
            n.shown = shown;
            bool rich = (n.options & kRichText) != 0;
            static_cast<Text*>(static_cast<Graphic*>(o))
                ->SetText(Typewriter::Prefix(tweenCold_[slot].text, shown, rich));
            break;
        }
        default:
            break;
    }
}

void TweenCore::TargetLost(uint32_t slot) {
    Timing& t = tweens_[slot].t;
    if (t.Has(kNested))
        t.flags |= kInert;  // the sequence carries on without it
    else
        KillNode(AnimationKind::Tween, slot);
}

void TweenCore::ApplyToTarget(TweenNode& n, uint32_t slot, float e, float p) {
    Object* o = Object::Resolve(n.target);
    if (!o) {
        TargetLost(slot);
        return;
    }
    if (n.kind >= TweenKind::GraphicColor) return RenderOther(slot, o, e, p);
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
            Vector3 v = n.from.As<Vector3>() + path.OffsetAt(e);
            if (n.options & kSnapping) v = {std::round(v.x), std::round(v.y), std::round(v.z)};
            tr->SetLocalPosition(v);
            break;
        }
    }
}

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
            if (++wraps >= kMaxLoopWrapsPerUpdate && local >= d) {
                // A delta of many loops: skip the whole loops left, silently.
                auto more = static_cast<int64_t>(std::floor(local / d));
                if (t.Finite()) more = std::min<int64_t>(more, t.loops - 1 - t.loop);
                if (more > 0) {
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
        MovePlayhead(slot, t.loop, local, false);
        if (t.Has(kDead)) return;
    }
    if (t.Has(kHasUpdate)) {
        CallReplaceable(sequenceCold_[slot].onUpdate, t, kHasUpdate);
        if (t.Has(kDead)) return;
    }
    if (finished) ReachedEnd(AnimationKind::Sequence, slot);
}

void TweenCore::GotoSequence(uint32_t slot, float time, int32_t increment) {
    SequenceNode& q = sequences_[slot];
    Timing& t = q.t;
    if (t.Has(kInert | kDead)) return;
    if (LinkLost(AnimationKind::Sequence, slot, t)) {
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
    bool wasAtEnd = started && t.AtEnd();
    bool forward = !started || loop > t.loop || (loop == t.loop && local >= t.local);
    t.flags |= kStarted | kLocked;
    t.parentIncrement = increment;
    if (forward) {
        int wraps = 0;
        while (t.loop < loop) {
            MovePlayhead(slot, t.loop, t.duration, false);
            if (t.Has(kDead)) return;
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

// --- End, completion, restart --------------------------------------------------------------

void TweenCore::ReachedEnd(AnimationKind kind, uint32_t slot) {
    Timing& t = TimingOf(kind, slot);
    t.flags |= kCompleted;
    if (t.Has(kHasComplete)) {
        CallReplaceable(CallbackOf(kind, slot, CallbackKind::Complete), t, kHasComplete);
        if (t.Has(kDead)) return;
    }
    if (t.Has(kAutoKill)) KillNode(kind, slot);
}

void TweenCore::CompleteRoot(AnimationKind kind, uint32_t slot) {
    Timing& t = TimingOf(kind, slot);
    if (t.Has(kDead | kCompleted)) return;
    if (t.Has(kBusy)) {
        if (t.deferred == Deferred::None) t.deferred = Deferred::Complete;
        return;
    }
    t.flags |= kBusy;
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
    t.flags = static_cast<uint16_t>(t.flags & ~kBusy);
    if (t.Has(kDead)) return;
    ReachedEnd(kind, slot);
    if (!t.Has(kDead) && t.deferred != Deferred::None) RunDeferred(kind, slot);
}

void TweenCore::RestartRoot(AnimationKind kind, uint32_t slot) {
    Timing& t = TimingOf(kind, slot);
    if (t.Has(kDead)) return;
    if (t.Has(kBusy)) {
        t.deferred = Deferred::Restart;
        return;
    }
    t.flags = static_cast<uint16_t>(t.flags & ~(kCompleted | kPaused));
    if (!t.Has(kStarted)) return;
    t.flags |= kBusy;
    if (kind == AnimationKind::Tween) {
        t.loop = 0;
        t.local = 0;
        RenderTween(tweens_[slot], slot);
    } else {
        ++suppress_;
        MovePlayhead(slot, 0, 0, true);
        --suppress_;
        ResetMarks(slot);
    }
    t.flags = static_cast<uint16_t>(t.flags & ~kBusy);
}

// --- Storage -----------------------------------------------------------------------------

void TweenCore::KillNode(AnimationKind kind, uint32_t slot) {
    if (IsDead(kind, slot)) return;
    Scope scope(*this);
    MarkDead(kind, slot);
    RunKillCallbacks(kind, slot);
}

void TweenCore::MarkDead(AnimationKind kind, uint32_t slot) {
    Timing& t = TimingOf(kind, slot);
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
    if (flushing_) return;
    flushing_ = true;
    // Freeing destroys captured state, whose destructors may make or kill tweens: take
    // entries one at a time until none is left.
    while (!graveyard_.empty()) {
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
        tweens_.Release(slot);
        return;
    }
    SequenceNode& q = sequences_[slot];
    for (uint32_t s = q.firstStep; s != kNone;) {
        Step& step = steps_[s];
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

// --- Id operations -----------------------------------------------------------------------

int TweenCore::KillById(std::string_view id, bool complete) {
    if (id.empty()) return 0;  // no id matches nothing
    Scope scope(*this);
    ++iterating_;
    int count = 0;
    for (int p = 0; p < kUpdatePhaseCount; ++p) {
        for (size_t i = 0, n = lists_[p].size(); i < n; ++i) {
            PhaseEntry e = lists_[p][i];
            if (!EntryValid(e, p) || IdOf(e.kind, e.slot) != id) continue;
            ++count;
            if (complete) CompleteRoot(e.kind, e.slot);
            KillNode(e.kind, e.slot);
        }
    }
    --iterating_;
    return count;
}

int TweenCore::PauseById(std::string_view id, bool pause) {
    if (id.empty()) return 0;
    int count = 0;
    for (int p = 0; p < kUpdatePhaseCount; ++p) {
        for (const PhaseEntry& e : lists_[p]) {
            if (!EntryValid(e, p) || IdOf(e.kind, e.slot) != id) continue;
            Timing& t = TimingOf(e.kind, e.slot);
            t.flags = static_cast<uint16_t>(pause ? (t.flags | kPaused) : (t.flags & ~kPaused));
            ++count;
        }
    }
    return count;
}

int TweenCore::CountById(std::string_view id) const {
    if (id.empty()) return 0;
    auto* self = const_cast<TweenCore*>(this);
    int count = 0;
    for (int p = 0; p < kUpdatePhaseCount; ++p)
        for (const PhaseEntry& e : lists_[p])
            if (self->EntryValid(e, p) && self->IdOf(e.kind, e.slot) == id) ++count;
    return count;
}

int TweenCore::KillAll(bool complete) {
    Scope scope(*this);
    ++iterating_;
    int count = 0;
    for (int p = 0; p < kUpdatePhaseCount; ++p) {
        // Up to the size at the start: tweens made by kill callbacks survive.
        for (size_t i = 0, n = lists_[p].size(); i < n; ++i) {
            PhaseEntry e = lists_[p][i];
            if (!EntryValid(e, p)) continue;
            ++count;
            if (complete) CompleteRoot(e.kind, e.slot);
            KillNode(e.kind, e.slot);
        }
    }
    --iterating_;
    return count;
}

}  // namespace lh::detail
