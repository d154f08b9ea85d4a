#pragma once
// Sequence: a timeline of tweens, nested sequences, intervals and callbacks, played as one.
//
// Building: Append puts a step at the end of the timeline (after everything so far, inserted
// steps included); Join starts it together with the previous step; Insert puts it at an
// absolute time; AppendInterval leaves a gap. Steps play in timeline order (start time,
// then the order they were added), so where two steps animate one value at once the later
// one wins. A step must be a tween or sequence that has not started playing and is in no
// other sequence (normally: made in the same frame); it then belongs to this sequence, which
// advances it, and dies with it. Steps that loop forever play one loop inside a sequence.
// The timeline can only be built before the sequence starts playing; mistakes are logged
// as errors naming the operation and leave the sequence as it was.
//
// Time: a sequence playing on its own advances in its phase by scaled time, or by unscaled
// time after SetUnscaled() (objects on the UI layer use this to keep animating while the
// game is paused with a time scale of 0).
//
// Callback steps run when the playhead passes their time moving forward: once per forward
// pass (every loop with Restart or Incremental loops, every other loop with Yoyo), never on
// a backward pass. Completing (Complete, Kill(true)) runs the ones still ahead in the
// current loop.
//
// Loops replay the whole timeline; Restart puts every tween back to its start value (last
// step first) at each new loop. The sequence's ease warps its timeline: steps see eased
// time.
#include "engine/tween/Animation.h"

namespace lh {

namespace detail {
void Append(AnimationId sequence, AnimationId step);
void Join(AnimationId sequence, AnimationId step);
void Insert(AnimationId sequence, float time, AnimationId step);
void AppendInterval(AnimationId sequence, float seconds);
void InsertCallback(AnimationId sequence, float time, TweenCallback&& callback);
void AppendCallback(AnimationId sequence, TweenCallback&& callback);
AnimationId NewSequence();
}  // namespace detail

class Sequence : public AnimationOps<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(AnimationId id) : AnimationOps<Sequence>(id) {}

    /// A new, empty sequence in the engine's default phase.
    static Sequence Create() { return Sequence(detail::NewSequence()); }

    /// After everything so far.
    Sequence& Append(Animation step) {
        detail::Append(id_, step.Id());
        return *this;
    }
    /// At the start time of the previous step (the start of the timeline when there is none).
    Sequence& Join(Animation step) {
        detail::Join(id_, step.Id());
        return *this;
    }
    /// At `time` seconds from the start of the timeline (>= 0); the timeline grows to hold it.
    Sequence& Insert(float time, Animation step) {
        detail::Insert(id_, time, step.Id());
        return *this;
    }
    /// An empty gap of `seconds` at the end.
    Sequence& AppendInterval(float seconds) {
        detail::AppendInterval(id_, seconds);
        return *this;
    }
    /// A callback at the end of the timeline so far.
    Sequence& AppendCallback(TweenCallback callback) {
        detail::AppendCallback(id_, std::move(callback));
        return *this;
    }
    /// A callback at `time` seconds from the start.
    Sequence& InsertCallback(float time, TweenCallback callback) {
        detail::InsertCallback(id_, time, std::move(callback));
        return *this;
    }
};

}  // namespace lh
