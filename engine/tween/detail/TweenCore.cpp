/*
 * Resolves AnimationId handles to nodes in slot-indexed pools and edits those nodes in place.
 * Creation allocates a slot, gives it a fresh generation and appends an entry to the list of its
 * update phase. Entries are not removed on the spot: they stop matching once the node dies,
 * changes phase or becomes a step. A sequence takes steps until it is locked or nested itself, and
 * a placed step is from then on driven by its sequence instead of a phase list. Operations that
 * may run user callbacks hold a Scope, so killed nodes are freed after the outermost one returns.
 */
#include "engine/tween/detail/TweenCore.h"
// The operations on animations: configuration, creation, handles, sequence building and id
// operations. The clock, the timeline walk and storage are in TweenClock.cpp, TweenTimeline.cpp
// and TweenStorage.cpp; UI, render and camera targets in engine/tween/targets.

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

namespace {

// Generations are unique across every engine of the process, so a handle kept from one
// engine never matches a node of the next.
uint32_t g_generation = 0;

// Skips 0 when the counter wraps, because ResolveAny treats generation 0 as the null handle.
uint32_t NextGeneration() {
    if (++g_generation == 0) ++g_generation;
    return g_generation;
}

}  // namespace

// --- Configuration -----------------------------------------------------------------------

TweenCore::TweenCore(const TweenSettings& settings) { Configure(settings); }

TweenCore::~TweenCore() = default;  // drops everything; no callback runs

// May be called again at any time, but capacities only grow: after a capacity of 200, configuring
// 100 keeps 200. The effective values are written back, so Settings() reports what is really
// reserved rather than what was asked for.
void TweenCore::Configure(const TweenSettings& settings) {
    settings_ = settings;
    // Clamped to 1 while still an int; a negative value cast straight to size_t would become an
    // enormous capacity.
    tweenCapacity_ = std::max(tweenCapacity_, static_cast<size_t>(std::max(1, settings.tweenCapacity)));
    sequenceCapacity_ =
        std::max(sequenceCapacity_, static_cast<size_t>(std::max(1, settings.sequenceCapacity)));
    settings_.tweenCapacity = static_cast<int>(tweenCapacity_);
    settings_.sequenceCapacity = static_cast<int>(sequenceCapacity_);
    tweens_.Reserve(tweenCapacity_);
    // Cold data and setters are indexed by the tween's own slot, so these pools must cover as many
    // slots as tweens_ holds, which is why they follow Reserved() and not the requested capacity.
    tweenCold_.Reserve(tweens_.Reserved());
    setters_.Reserve(tweens_.Reserved());
    sequences_.Reserve(sequenceCapacity_);
    sequenceCold_.Reserve(sequences_.Reserved());
    steps_.Reserve(sequenceCapacity_ * 4);
    stepCallbacks_.Reserve(sequenceCapacity_ * 2);
    size_t roots = tweenCapacity_ + sequenceCapacity_;
    // All roots may share one phase, so every list gets room for every tween and sequence
    // together.
    for (auto& list : lists_) list.reserve(roots);
    graveyard_.reserve(roots);
}

// --- Creation ----------------------------------------------------------------------------

AnimationId TweenCore::NewTween(TweenKind kind, ObjectHandle target, float duration) {
    // SetDuration would also turn NaN into 0, since NaN > 0 is false; this check adds the error
    // message. Negative durations become 0 there without one.
    if (std::isnan(duration)) {
        Log::Error("Tween: the duration is not a number; the tween jumps to its end");
        duration = 0;
    }
    // With a capacity of 200, the tween made while 200 are alive doubles it to 400. The lists and
    // the graveyard are sized from both capacities, so they must be reserved again whenever either
    // one grows.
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
    // A slot can be reused, so flags, list stamp, deferred request and loop state of its previous
    // tween are wiped before the new generation goes in.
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
        // Uses the same ratios as Configure, 4 steps and 2 callbacks per sequence: growing from 50
        // to 100 sequences reserves 400 steps and 200 callbacks.
        steps_.Reserve(grown * 4);
        stepCallbacks_.Reserve(grown * 2);
        for (auto& list : lists_) list.reserve(tweenCapacity_ + sequenceCapacity_);
        graveyard_.reserve(tweenCapacity_ + sequenceCapacity_);
    }
    uint32_t slot = sequences_.Allocate();
    sequenceCold_.Reserve(sequences_.Reserved());
    ++liveSequences_;
    SequenceNode& q = sequences_[slot];
    // The fresh node has a duration of 0 and no steps; placing steps, intervals and callbacks
    // extends it.
    q = SequenceNode{};
    Timing& t = q.t;
    t.generation = NextGeneration();
    t.flags = static_cast<uint16_t>(kAlive | (settings_.defaultAutoKill ? kAutoKill : 0) |
                                    (settings_.defaultAutoPlay ? 0 : kPaused));
    t.phase = settings_.defaultUpdatePhase;
    AddToPhaseList(AnimationKind::Sequence, slot);
    return {slot, t.generation, AnimationKind::Sequence};
}

// Reads the phase from the node, so callers must set t.phase first.
void TweenCore::AddToPhaseList(AnimationKind kind, uint32_t slot) {
    Timing& t = TimingOf(kind, slot);
    int phase = static_cast<int>(t.phase);
    auto& list = lists_[phase];
    // Entries of dead or moved nodes linger until their list is walked; a full list is
    // compacted first, unless someone is walking it (then it grows instead).
    if (list.size() == list.capacity() && iterating_ == 0) CompactList(phase);
    // The new stamp invalidates the node's earlier entries. Without it, a node moved to another
    // phase and back would match both its old and its new entry in the first list, and be visited
    // twice per walk.
    ++t.listStamp;
    list.push_back({slot, t.generation, t.listStamp, kind});
}

// An entry counts only if the slot still holds the same node, this is its latest entry, and the
// node is alive, in this phase and not a step. This is how PlaceStep takes a child off its list:
// setting kNested is enough.
bool TweenCore::EntryValid(const PhaseEntry& e, int phase) {
    const Timing& t = TimingOf(e.kind, e.slot);
    return t.generation == e.generation && t.listStamp == e.stamp && !t.Has(kDead | kNested) &&
           static_cast<int>(t.phase) == phase;
}

// Shifts entries down, so it must not run while anyone walks the list by index. Survivors keep
// their relative order.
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
    // The generation alone is not enough: a killed node keeps its slot and generation until the
    // graveyard is flushed, so kDead has to be checked as well.
    if (!t || t->generation != id.generation || t->Has(kDead)) return nullptr;
    return t;
}

Timing* TweenCore::Resolve(AnimationId id) { return ResolveAny(id); }

// For operations that would fight the parent's control of a step. A dead handle yields nullptr
// silently; a nested one yields nullptr with an error.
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
    // PlaceStep has already copied the step's total length into the parent's timeline. Changing
    // loops now, say from 1 to 3 on a 1 s tween, would leave childTotal and the parent's duration
    // at the old length.
    if (t->Has(kNested)) {
        Log::Error(std::string(KindName(id.kind)) +
                   "::SetLoops: it is already a step of a sequence; set loops before adding it");
        return;
    }
    // Any negative count means forever and is stored as -1, the form Finite() and Total() test
    // for; 0 is raised to one loop.
    t->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    t->loopType = type;
}

void TweenCore::SetId(AnimationId id, std::string_view stringId) {
    if (ResolveAny(id)) IdOf(id.kind, id.slot).assign(stringId.data(), stringId.size());
}

void TweenCore::SetPhase(AnimationId id, UpdatePhase phase) {
    Timing* t = ResolveAny(id);
    if (!t || t->Has(kNested) || t->phase == phase) return;
    // Must precede AddToPhaseList, which picks the list from t->phase. Steps were turned away
    // above because they have no valid list entry to move.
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

// Stores a handle and not the pointer, so LinkLost can detect that the owner is destroyed. The
// kLinked flag spares unlinked nodes the cold data lookup. A null owner removes the link.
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
    // Kill has no flag, so its bit is 0 and the flags stay as they are. For the other two, an
    // empty callback clears the bit, which makes passing one the way to unset it.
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
    // Keeps the node's storage valid through both calls below, even if a completion callback kills
    // this same animation.
    Scope scope(*this);
    if (complete) {
        // The node is in the middle of being advanced or completed, so completing it here would
        // re-enter that work. A plain kill does not wait and goes straight to KillNode.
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

// A dead or null handle returns the default state. Nested steps can be queried too.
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
    // Counts the time of finished loops: loop 2 of a 0.5 s tween with 0.1 s played gives 1.1 s.
    s.elapsed = static_cast<float>(t->loop) * t->duration + t->local;
    s.loops = t->loops;
    // At the end, loop stays on the last index: a tween of 3 loops finishes with loop == 2 and
    // local == duration, which must be reported as 3 and not 2.
    s.completedLoops = t->AtEnd() ? t->loops : t->loop;
    return s;
}

// The view points into the node's own string, so it must not be kept across a SetId or the death
// of the animation.
std::string_view TweenCore::StringId(AnimationId id) {
    if (!ResolveAny(id)) return {};
    return IdOf(id.kind, id.slot);
}

// --- Sequence building --------------------------------------------------------------------

namespace {
bool ValidTime(float time) { return std::isfinite(time) && time >= 0.0f; }
}  // namespace

// Gate for every building call: returns the sequence's timing only while steps may still be added,
// and otherwise logs the reason under the caller's operation name.
Timing* TweenCore::ResolveBuildable(AnimationId sequence, const char* operation) {
    // Messages are only built on failure: building sequences in play allocates nothing.
    auto fail = [operation](const char* why) {
        Log::Error(std::string("Sequence::") + operation + ": " + why);
        return nullptr;
    };
    Timing* st = sequence.kind == AnimationKind::Sequence ? ResolveAny(sequence) : nullptr;
    if (!st) return fail("the sequence is not alive (null, killed or completed)");
    // Tested before kLocked because PlaceStep sets both flags on a nested sequence, and this
    // message is the accurate one for that case.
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
    // Searches from the tail, so appending in time order finds its place at once. The strict >
    // puts equal times after existing ones: with steps at 0, 1 and 2, a new step at 1 passes only
    // the 2 and lands behind the old 1.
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
    // All checks come before the first change, so a refused step leaves both the sequence and the
    // child as they were.
    if (!ResolveBuildable(sequence, operation)) return;
    auto fail = [operation](const std::string& why) {
        Log::Error(std::string("Sequence::") + operation + ": " + why);
    };
    Timing* ct = ResolveAny(step);
    if (!ct) return fail("the step is not an alive tween or sequence");
    if (step == sequence) return fail("a sequence cannot be a step of itself");
    // Gives each child a single parent. Cycles are ruled out too: once A is a step of B,
    // ResolveBuildable refuses to add anything to A, B included.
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
    // Append starts at the current end, Join at the start of the latest placed item. For example,
    // appending 1 s, joining 2 s and appending 0.5 s gives starts of 0, 0 and 2 and a duration of
    // 2.5.
    float at = place == StepPlace::End ? q.t.duration : (place == StepPlace::Join ? q.lastStart : time);
    uint32_t s =
        NewStep(sequence.slot, step.kind == AnimationKind::Tween ? StepKind::Tween : StepKind::Sequence, at);
    Step& entry = steps_[s];
    entry.child = step.slot;
    // A snapshot of all loops of the child, so its duration and loops must be final by now.
    entry.childTotal = ct->Total();
    // A paused child is released because Play refuses nested steps, so nobody could resume it
    // later. kNested also invalidates its phase-list entry.
    ct->flags = static_cast<uint16_t>((ct->flags | kNested) & ~kPaused);
    if (step.kind == AnimationKind::Sequence) ct->flags |= kLocked;
    // The maximum keeps a short step inserted early from shortening the timeline.
    q.t.SetDuration(std::max(q.t.duration, at + entry.childTotal));
    q.lastStart = at;
}

// An interval makes no step; it only lengthens the timeline. With a duration of 2, an interval of
// 0.5 sets lastStart to 2 and the duration to 2.5, so a following Join starts together with the
// interval and an Append after it.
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
    // For a callback step, child is a slot in stepCallbacks_, not in a node pool, so step.kind
    // must be checked before child is used.
    uint32_t c = stepCallbacks_.Allocate();
    stepCallbacks_[c] = std::move(callback);
    steps_[s].child = c;
    // Callbacks have no length but can extend the timeline: inserting one at 5 into a 2 s sequence
    // makes it last 5 s. A following Join starts at the callback's time.
    q.t.SetDuration(std::max(q.t.duration, at));
    q.lastStart = at;
}

// --- Id operations -----------------------------------------------------------------------

int TweenCore::KillById(std::string_view id, bool complete) {
    if (id.empty()) return 0;  // no id matches nothing
    Scope scope(*this);
    // Completion and kill callbacks may create animations, which append to these lists. This stops
    // AddToPhaseList from compacting a list and shifting entries under the index i.
    ++iterating_;
    int count = 0;
    for (int p = 0; p < kUpdatePhaseCount; ++p) {
        for (size_t i = 0, n = lists_[p].size(); i < n; ++i) {
            // Copied, because a callback that appends can reallocate the list and leave a
            // reference dangling. Steps of sequences fail EntryValid, so only roots are matched
            // and counted.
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
        // No callback runs here and nothing is appended, so a plain range-for works without
        // raising iterating_. Roots already in the requested state are counted too.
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
    // EntryValid and IdOf are non-const because they share the mutable accessors; nothing is
    // modified through this pointer.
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
            // Copied and revalidated each time, since a callback run for an earlier entry may have
            // killed this one or reallocated the list. An animation killed that way is not
            // counted.
            PhaseEntry e = lists_[p][i];
            if (!EntryValid(e, p)) continue;
            ++count;
            // Completion comes first because it needs a live node; KillNode then ends it whether
            // or not it is set to auto-kill.
            if (complete) CompleteRoot(e.kind, e.slot);
            KillNode(e.kind, e.slot);
        }
    }
    --iterating_;
    return count;
}

}  // namespace lh::detail
