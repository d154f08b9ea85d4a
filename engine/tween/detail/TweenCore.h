#pragma once
// The tween engine's machinery: node storage, the clock and the sequence timeline walk.
// Only engine/tween and its tests include this.
//
// [Storage]   a tween or sequence is a node in a StablePool; handles are slot + generation.
//             Nodes killed while callbacks may be on the stack are only marked dead and go to
//             the graveyard; the outermost operation frees them, so a running callback's own
//             storage is never destroyed under it.
// [Clock]     a node's position is (loop, local seconds in that loop); roots advance by delta,
//             steps are placed at an absolute time by their sequence.
// [Timeline]  a sequence maps its position to an eased playhead in [0, duration] and walks
//             its steps: forward in order (callbacks passed for the first time in this pass
//             run), backward in reverse order (never running callbacks).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/tween/Animation.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSettings.h"
#include "engine/tween/TweenValue.h"
#include "engine/tween/detail/StablePool.h"

namespace lh::detail {

inline constexpr uint32_t kNone = 0xFFFFFFFFu;
/// Positions this close to the end of a loop count as the end (absorbs float drift of
/// summed frame deltas: 30 frames of 1/60 s end a 0.5 s tween on frame 30).
inline constexpr float kTimeEpsilon = 1e-5f;
/// Loop boundaries handled one by one per update; beyond that the rest are skipped.
inline constexpr int kMaxLoopWrapsPerUpdate = 64;

enum NodeFlag : uint16_t {
    kAlive = 1 << 0,
    kDead = 1 << 1,     ///< killed; freed when the outermost operation ends
    kStarted = 1 << 2,  ///< start values read
    kPaused = 1 << 3,
    kCompleted = 1 << 4,
    kNested = 1 << 5,  ///< a step of a sequence
    kInert = 1 << 6,   ///< a step whose target is gone: skipped from then on
    kUnscaled = 1 << 7,
    kAutoKill = 1 << 8,
    kBusy = 1 << 9,        ///< being advanced or completed right now
    kLocked = 1 << 10,     ///< a sequence that can take no more steps
    kHasUpdate = 1 << 11,  ///< an OnUpdate callback is set (saves touching the cold data)
    kHasComplete = 1 << 12,
    kLinked = 1 << 13,  ///< dies with an owner object (the handle is in the cold data)
};

enum class Deferred : uint8_t { None, Complete, CompleteAndKill, Restart };

/// What every node has: its clock and settings.
struct Timing {
    float duration = 0;     ///< one loop, seconds
    float invDuration = 0;  ///< 1 / duration, 0 for a duration of 0
    float local = 0;        ///< seconds into the current loop
    int32_t loop = 0;
    int32_t loops = 1;            ///< -1: forever
    int32_t parentIncrement = 0;  ///< loops of incremental ancestors, added to the progress
    uint32_t generation = 0;
    uint16_t flags = 0;
    uint16_t listStamp = 0;  ///< matches the node's one valid phase-list entry
    Ease ease = Ease::Unset;
    LoopType loopType = LoopType::Restart;
    UpdatePhase phase = UpdatePhase::Normal;
    Deferred deferred = Deferred::None;

    bool Has(uint16_t f) const { return (flags & f) != 0; }
    void SetDuration(float d) {
        duration = d > 0 ? d : 0;
        invDuration = duration > 0 ? 1.0f / duration : 0;
    }
    /// Progress through the current loop, 0..1 (exactly 1 at its end).
    float Fraction() const { return duration <= 0 || local >= duration ? 1.0f : local * invDuration; }
    bool Finite() const { return loops >= 0; }
    /// Seconds of all loops (one loop for endless ones).
    float Total() const { return duration <= 0 ? 0 : duration * static_cast<float>(loops < 0 ? 1 : loops); }
    bool AtEnd() const { return Finite() && loop >= loops - 1 && (duration <= 0 || local >= duration); }
};

enum class TweenKind : uint8_t {
    Custom,
    Position,
    LocalPosition,
    PositionAxis,
    LocalPositionAxis,
    AnchoredPosition,
    AnchoredAxis,
    Rotation,
    LocalRotation,
    Scale,
    ScaleAxis,
    SizeDelta,
    SizeAxis,
    Shake,
    GraphicColor,
    GraphicAlpha,
    MaterialColor,  ///< axis: 0 the renderer's own instance, 1 its shared material
    MaterialAlpha,
    TextureOffset,
    FieldOfView,
    Text,
};

enum TweenOption : uint8_t {
    kExplicitFrom = 1 << 0,
    kSnapping = 1 << 1,
    kFadeOut = 1 << 2,
    kRichText = 1 << 3,
};

struct alignas(64) TweenNode {
    Timing t;
    TweenKind kind = TweenKind::Custom;
    uint8_t axis = 0;
    uint8_t components = 1;
    uint8_t options = 0;
    // A one-value tween's clock, kind and ends share the first cache line.
    TweenValue from;
    TweenValue to;
    ObjectHandle target;
    int32_t propertyId = 0;  ///< material tweens
    int32_t count = 0;       ///< shake: swings over the whole shake; text: visible characters
    int32_t shown = -1;      ///< text: characters on screen now
    float randomness = 0;    ///< shake: degrees
    uint32_t seed = 0;       ///< shake
};

struct TweenCold {
    std::string id;
    ObjectHandle link;
    TweenCallback onComplete, onKill, onUpdate;
    ValueGetter getter;
    std::string text;  ///< text: the text being typed
};

struct alignas(64) SequenceNode {
    Timing t;
    uint32_t firstStep = kNone;
    uint32_t lastStep = kNone;
    float lastStart = 0;  ///< start time of the latest step (where Join puts the next)
    float playhead = -1;  ///< eased seconds into the timeline; -1 before the first walk
    float reached = -1;   ///< furthest playhead of this forward pass
};

struct SequenceCold {
    std::string id;
    ObjectHandle link;
    TweenCallback onComplete, onKill, onUpdate;
};

enum class StepKind : uint8_t { Tween, Sequence, Callback };

/// One entry of a sequence's timeline (24 bytes: a walk touches little memory).
struct Step {
    StepKind kind = StepKind::Callback;
    float time = 0;
    float childTotal = 0;
    uint32_t child = kNone;  ///< the tween or sequence slot, or the callback's slot
    uint32_t prev = kNone;
    uint32_t next = kNone;
};

struct PhaseEntry {
    uint32_t slot;
    uint32_t generation;
    uint16_t stamp;
    AnimationKind kind;
};

class TweenCore {
    enum class StepPlace { End, Join, Time };

public:
    explicit TweenCore(const TweenSettings& settings);
    ~TweenCore();
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    void Configure(const TweenSettings& settings);
    const TweenSettings& Settings() const { return settings_; }
    void Update(UpdatePhase phase, float scaledDelta, float unscaledDelta);

    // --- Creation (the factories fill in the node) -------------------------------------
    AnimationId NewTween(TweenKind kind, ObjectHandle target, float duration);
    AnimationId NewSequence();
    TweenNode& TweenAt(uint32_t slot) { return tweens_[slot]; }
    TweenCold& TweenColdAt(uint32_t slot) { return tweenCold_[slot]; }
    ValueSetter& SetterAt(uint32_t slot) { return setters_[slot]; }

    // --- Handle operations --------------------------------------------------------------
    /// The node's timing when the handle is alive, else nullptr.
    Timing* Resolve(AnimationId id);
    void SetEase(AnimationId id, Ease ease);
    void SetLoops(AnimationId id, int loops, LoopType type);
    void SetId(AnimationId id, std::string_view stringId);
    void SetPhase(AnimationId id, UpdatePhase phase);
    void SetUnscaled(AnimationId id, bool unscaled);
    void SetAutoKill(AnimationId id, bool autoKill);
    void SetLink(AnimationId id, const Object* owner);
    void SetCallback(AnimationId id, CallbackKind kind, TweenCallback&& callback);
    void Play(AnimationId id);
    void Pause(AnimationId id);
    void Kill(AnimationId id, bool complete);
    void Complete(AnimationId id);
    void Restart(AnimationId id);
    AnimationState Query(AnimationId id);
    std::string_view StringId(AnimationId id);

    // --- Sequence building ----------------------------------------------------------------
    void AddStepAtEnd(AnimationId sequence, AnimationId step) {
        PlaceStep(sequence, step, StepPlace::End, 0, "Append");
    }
    void AddStepJoined(AnimationId sequence, AnimationId step) {
        PlaceStep(sequence, step, StepPlace::Join, 0, "Join");
    }
    void AddStepAt(AnimationId sequence, AnimationId step, float time) {
        PlaceStep(sequence, step, StepPlace::Time, time, "Insert");
    }
    void AddInterval(AnimationId sequence, float seconds);
    void AddCallback(AnimationId sequence, bool atEnd, float time, TweenCallback&& callback);

    // --- Id operations and counts ---------------------------------------------------------
    int KillById(std::string_view id, bool complete);
    int PauseById(std::string_view id, bool pause);
    int CountById(std::string_view id) const;
    int KillAll(bool complete);
    size_t LiveTweens() const { return liveTweens_; }
    size_t LiveSequences() const { return liveSequences_; }
    size_t TweenCapacity() const { return tweenCapacity_; }
    size_t SequenceCapacity() const { return sequenceCapacity_; }

    /// Lets tweens of UI, render and camera targets start and apply (engine/tween/targets calls
    /// it before making one; idempotent).
    static void InstallOtherTargets();

private:
    /// Frees the graveyard when the outermost operation ends.
    class Scope {
    public:
        explicit Scope(TweenCore& core) : core_(core) { ++core_.depth_; }
        ~Scope() {
            if (--core_.depth_ == 0) core_.FlushGraveyard();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        TweenCore& core_;
    };

    Timing& TimingOf(AnimationKind kind, uint32_t slot) {
        return kind == AnimationKind::Tween ? tweens_[slot].t : sequences_[slot].t;
    }
    Timing* ResolveAny(AnimationId id);
    Timing* ResolveRoot(AnimationId id, const char* operation);
    bool IsDead(AnimationKind kind, uint32_t slot) { return TimingOf(kind, slot).Has(kDead); }
    Ease Resolved(Ease e) const { return e == Ease::Unset ? settings_.defaultEase : e; }
    void AddToPhaseList(AnimationKind kind, uint32_t slot);
    void CompactList(int phase);
    void PlaceStep(AnimationId sequence, AnimationId step, StepPlace place, float time,
                   const char* operation);
    Timing* ResolveBuildable(AnimationId sequence, const char* operation);
    uint32_t NewStep(uint32_t sequence, StepKind kind, float time);
    bool EntryValid(const PhaseEntry& e, int phase);

    // [Clock]
    void AdvanceRoot(AnimationKind kind, uint32_t slot, float dt);
    void RunDeferred(AnimationKind kind, uint32_t slot);
    void AdvanceTween(TweenNode& n, uint32_t slot, float dt);
    void AdvanceSequence(uint32_t slot, float dt);
    bool StartTween(uint32_t slot);
    void RenderTween(TweenNode& n, uint32_t slot);
    /// RenderTween at fraction `f` (0..1) of the current loop.
    void RenderAt(TweenNode& n, uint32_t slot, float f);
    /// Writes a target's value (every kind but Custom): e is the eased loop progress, p adds
    /// the increments.
    void ApplyToTarget(TweenNode& n, uint32_t slot, float e, float p);
    /// Start values and rendering of the tweens whose targets are not transforms (UI graphics,
    /// renderers' materials, cameras, texts). They live in engine/tween/targets, the one part of
    /// tweening that links ui and render, and are reached through otherTargets_: that module's
    /// factories are the only way to make such a tween, and they install it first.
    bool StartOther(uint32_t slot, Object* target);
    void RenderOther(uint32_t slot, Object* target, float eased, float progress);
    struct OtherTargets {
        bool (TweenCore::*start)(uint32_t, Object*);
        void (TweenCore::*render)(uint32_t, Object*, float, float);
    };
    static inline OtherTargets otherTargets_{};  // null until installed
    void GotoTween(TweenNode& n, uint32_t slot, float time, int32_t increment);
    bool StepWithinLoop(TweenNode& n, uint32_t slot, float dt);
    void GotoSequence(uint32_t slot, float time, int32_t increment);
    /// Places a tween step's child where the timeline's playhead `ph` puts it.
    void GotoTweenStep(const Step& step, float ph, int32_t increment, bool forward);
    void Locate(const Timing& t, float time, int32_t& loop, float& local) const;
    /// True when the node is linked to an owner that has been destroyed.
    bool LinkLost(AnimationKind kind, uint32_t slot, const Timing& t) {
        if (!t.Has(kLinked)) return false;
        const ObjectHandle& link =
            kind == AnimationKind::Tween ? tweenCold_[slot].link : sequenceCold_[slot].link;
        return Object::Resolve(link) == nullptr;
    }
    void TargetLost(uint32_t slot);
    void ReachedEnd(AnimationKind kind, uint32_t slot);
    void CompleteRoot(AnimationKind kind, uint32_t slot);
    void RestartRoot(AnimationKind kind, uint32_t slot);

    // [Timeline]
    /// Places the timeline at (loop, local) and walks its steps; `rewind` walks backwards
    /// whatever the direction (the start of a Restart or Incremental loop).
    void MovePlayhead(uint32_t slot, int32_t loop, float local, bool rewind);
    void BeginPass(uint32_t slot, int32_t loop);
    void ResetMarks(uint32_t slot);

    // [Storage]
    void KillNode(AnimationKind kind, uint32_t slot);
    void MarkDead(AnimationKind kind, uint32_t slot);
    void RunKillCallbacks(AnimationKind kind, uint32_t slot);
    void FlushGraveyard();
    void FreeNode(AnimationKind kind, uint32_t slot);
    std::string& IdOf(AnimationKind kind, uint32_t slot) {
        return kind == AnimationKind::Tween ? tweenCold_[slot].id : sequenceCold_[slot].id;
    }
    TweenCallback& CallbackOf(AnimationKind kind, uint32_t slot, CallbackKind which);

    TweenSettings settings_;
    size_t tweenCapacity_ = 0;
    size_t sequenceCapacity_ = 0;
    StablePool<TweenNode> tweens_;
    StablePool<TweenCold> tweenCold_;
    StablePool<ValueSetter> setters_;  ///< apart from the cold data: touched every frame
    StablePool<SequenceNode> sequences_;
    StablePool<SequenceCold> sequenceCold_;
    StablePool<Step> steps_;
    StablePool<TweenCallback> stepCallbacks_;
    std::vector<PhaseEntry> lists_[kUpdatePhaseCount];
    std::vector<PhaseEntry> graveyard_;
    size_t liveTweens_ = 0;
    size_t liveSequences_ = 0;
    int depth_ = 0;           ///< operations in progress (callbacks may be on the stack)
    int suppress_ = 0;        ///< > 0: step callbacks and step completions do not run
    int updatingPhase_ = -1;  ///< the phase whose list Update is walking, or -1
    int iterating_ = 0;       ///< > 0: phase lists are being walked and must not be compacted
    bool flushing_ = false;
};

}  // namespace lh::detail
