#pragma once
// Handles to tweens and sequences, and the operations both share.
//
// A handle is a generation-checked id (like ObjectHandle): copying it is free, and once its
// tween or sequence has been killed (by Kill, by completing with auto-kill, by losing its
// target) every operation on it is a harmless no-op and IsAlive() reads false, even after
// the pooled storage has been reused for another tween.
//
// Settings (ease, loops, id, phase, callbacks) may be changed at any time on a tween or
// sequence that plays on its own. Inside a sequence a tween is driven by the sequence:
// playback control (Play, Pause, Kill, Complete, Restart) and loop changes are refused with
// an error there, while ease, id and callbacks can still be set.
//
// All handles resolve through TweenEngine::Current(); with no engine they read as dead.
#include <cstdint>
#include <string_view>

#include "engine/tween/InplaceFunction.h"
#include "engine/tween/TweenSettings.h"

namespace lh {

class Object;

enum class AnimationKind : uint8_t { None, Tween, Sequence };

struct AnimationId {
    uint32_t slot = 0;
    uint32_t generation = 0;  ///< 0: the null handle
    AnimationKind kind = AnimationKind::None;
    constexpr bool operator==(const AnimationId&) const = default;
};

/// What a handle's tween or sequence is doing, read in one go.
struct AnimationState {
    bool alive = false;
    bool started = false;  ///< it has advanced at least once (its start values are read)
    bool playing = false;  ///< alive, not paused, not complete
    bool paused = false;
    bool complete = false;  ///< reached its end (only observable with auto-kill off)
    bool nested = false;    ///< a step of a sequence
    float duration = 0;     ///< seconds of one loop
    float elapsed = 0;      ///< seconds played, all loops together
    int loops = 1;          ///< -1: forever
    int completedLoops = 0;
};

namespace detail {
// Implemented by the tween engine; the handle classes below forward to these.
enum class CallbackKind : uint8_t { Complete, Kill, Update };
void SetEase(AnimationId id, Ease ease);
void SetLoops(AnimationId id, int loops, LoopType type);
void SetId(AnimationId id, std::string_view stringId);
void SetUpdatePhase(AnimationId id, UpdatePhase phase);
void SetUnscaled(AnimationId id, bool unscaled);
void SetAutoKill(AnimationId id, bool autoKill);
void LinkTo(AnimationId id, const Object* owner);
void SetCallback(AnimationId id, CallbackKind kind, TweenCallback&& callback);
void Play(AnimationId id);
void Pause(AnimationId id);
void Kill(AnimationId id, bool complete);
void Complete(AnimationId id);
void Restart(AnimationId id);
AnimationState Query(AnimationId id);
std::string_view StringId(AnimationId id);
Ease GetEase(AnimationId id);
}  // namespace detail

/// The operations of every tween and sequence handle; setters return the handle for chaining.
template <class Derived>
class AnimationOps {
public:
    /// Easing of the whole (for a sequence: of its timeline). Ease::Unset: the engine default.
    Derived& SetEase(Ease ease) {
        detail::SetEase(id_, ease);
        return Self();
    }
    /// Plays `loops` times (-1: forever; 0 counts as 1). Legal before it joins a sequence.
    Derived& SetLoops(int loops, LoopType type = LoopType::Restart) {
        detail::SetLoops(id_, loops, type);
        return Self();
    }
    /// A string id for TweenEngine's id operations; empty clears it. Case-sensitive.
    Derived& SetId(std::string_view stringId) {
        detail::SetId(id_, stringId);
        return Self();
    }
    /// The engine phase it advances in (ignored inside a sequence: the sequence decides).
    Derived& SetUpdate(UpdatePhase phase) {
        detail::SetUpdatePhase(id_, phase);
        return Self();
    }
    /// True: advances by unscaled time, so it keeps running while the time scale is 0.
    Derived& SetUnscaled(bool unscaled = true) {
        detail::SetUnscaled(id_, unscaled);
        return Self();
    }
    /// Whether reaching the end kills it (default from TweenSettings, normally true).
    Derived& SetAutoKill(bool autoKill) {
        detail::SetAutoKill(id_, autoKill);
        return Self();
    }
    /// Killed quietly (kill callback still runs) once `owner` is destroyed; nullptr unlinks.
    Derived& LinkTo(const Object* owner) {
        detail::LinkTo(id_, owner);
        return Self();
    }
    /// Runs each time it reaches its end playing forward (not when killed without completion).
    Derived& OnComplete(TweenCallback callback) {
        detail::SetCallback(id_, detail::CallbackKind::Complete, std::move(callback));
        return Self();
    }
    /// Runs exactly once when it dies, however that happens: completion with auto-kill, Kill
    /// with or without completion, kill by id, loss of its target, or its sequence's death.
    Derived& OnKill(TweenCallback callback) {
        detail::SetCallback(id_, detail::CallbackKind::Kill, std::move(callback));
        return Self();
    }
    /// Runs after every advance that moved it.
    Derived& OnUpdate(TweenCallback callback) {
        detail::SetCallback(id_, detail::CallbackKind::Update, std::move(callback));
        return Self();
    }

    /// Resumes (or starts) playing at the next update of its phase.
    void Play() const { detail::Play(id_); }
    void Pause() const { detail::Pause(id_); }
    /// Ends it now. With `complete`, first jumps to the end as Complete() does.
    void Kill(bool complete = false) const { detail::Kill(id_, complete); }
    /// Jumps to the end: every tween lands on its final value (the end of the last loop; for
    /// endless loops the end of the current one). Callback steps still ahead in the current
    /// loop run, in order; those of skipped loops do not. Then OnComplete, and with auto-kill
    /// it dies (OnKill).
    void Complete() const { detail::Complete(id_); }
    /// Back to the start values and playing from the beginning (a completed tween kept by
    /// SetAutoKill(false) plays again).
    void Restart() const { detail::Restart(id_); }

    bool IsAlive() const { return Query().alive; }
    bool IsPlaying() const { return Query().playing; }
    bool IsPaused() const { return Query().paused; }
    bool IsComplete() const { return Query().complete; }
    /// Seconds of one loop.
    float Duration() const { return Query().duration; }
    /// Seconds played so far, loops included.
    float Elapsed() const { return Query().elapsed; }
    AnimationState Query() const { return detail::Query(id_); }
    /// The string id, empty when none is set or the handle is dead. Valid until the next
    /// SetId or the death of the tween.
    std::string_view StringId() const { return detail::StringId(id_); }
    Ease GetEase() const { return detail::GetEase(id_); }

    AnimationId Id() const { return id_; }
    bool IsNull() const { return id_.generation == 0; }
    bool operator==(const AnimationOps& o) const { return id_ == o.id_; }

protected:
    AnimationOps() = default;
    explicit AnimationOps(AnimationId id) : id_(id) {}
    Derived& Self() { return static_cast<Derived&>(*this); }

    AnimationId id_;
};

/// A handle to either a tween or a sequence (what sequences take as steps).
class Animation : public AnimationOps<Animation> {
public:
    Animation() = default;
    explicit Animation(AnimationId id) : AnimationOps<Animation>(id) {}
    template <class D>
    Animation(const AnimationOps<D>& other) : AnimationOps<Animation>(other.Id()) {}  // NOLINT: implicit
};

}  // namespace lh
