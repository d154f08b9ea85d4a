#pragma once
// TweenEngine: owner of every tween and sequence (pooled storage), and their clock.
//
// One engine per game engine; the newest one made is current, and Tween/Sequence factories
// and handles act on the current engine. The game loop calls Update once per phase:
//   Update(Normal, ...)  after the per-frame component hooks and routines
//   Update(Late, ...)    after the late hooks
//   Update(Fixed, ...)   in every physics step, with the step as both deltas
//   Update(Manual, ...)  whenever the game wants
// Each tween or sequence playing on its own advances in its phase by the scaled delta, or by
// the unscaled one when it is set unscaled (so it keeps moving while the time scale is 0).
// Tweens made during an update first advance at the next update of their phase.
//
// Steady play allocates nothing: storage is pooled and reused, callbacks are stored inline.
// More tweens or sequences alive than the configured capacity grows the pool, with a
// warning in the log; nothing is ever refused.
//
// Main thread only.
#include <cstddef>
#include <memory>
#include <string_view>

#include "engine/core/ContextPart.h"
#include "engine/tween/TweenSettings.h"

namespace lh {

namespace detail {
class TweenCore;
}

class TweenEngine {
public:
    explicit TweenEngine(const TweenSettings& settings = {});
    /// Drops every tween and sequence without running callbacks (the objects they would call
    /// may already be gone); KillAll first to have kill callbacks run.
    ~TweenEngine();
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    /// The current engine context's tween engine (made current last, else made last, of the
    /// context's live ones); asserts when there is none.
    static TweenEngine& Current();
    static TweenEngine* CurrentOrNull();
    void MakeCurrent();

    /// New settings: the default ease applies from the next update to every tween and
    /// sequence whose ease is Ease::Unset; the default phase, auto-play and auto-kill apply to
    /// those made from now on. Capacities only grow (storage is reserved at once).
    void Configure(const TweenSettings& settings);
    const TweenSettings& Settings() const;

    /// Advances everything in `phase` by `scaledDelta` (or `unscaledDelta` for unscaled
    /// ones), seconds. Negative deltas count as 0. Not re-entrant: a call from inside a
    /// tween callback is refused with an error.
    void Update(UpdatePhase phase, float scaledDelta, float unscaledDelta);

    // --- By string id (tweens and sequences playing on their own; steps are not searched) --
    /// Kills every one with this id (completing each first with `complete`); returns how many.
    int KillById(std::string_view id, bool complete = false);
    int PauseById(std::string_view id);
    int PlayById(std::string_view id);
    /// How many alive ones carry this id (paused and complete ones count).
    int CountById(std::string_view id) const;
    /// Kills everything (with kill callbacks); returns how many top-level ones died.
    int KillAll(bool complete = false);

    // --- Counts, for tests and the developer panel --------------------------------------
    size_t AliveTweens() const;
    size_t AliveSequences() const;
    size_t TweenCapacity() const;
    size_t SequenceCapacity() const;

    detail::TweenCore& Core() { return *core_; }

private:
    std::unique_ptr<detail::TweenCore> core_;
    ContextCurrent<TweenEngine>* home_ = &ContextPart<ContextCurrent<TweenEngine>>::Get();
};

}  // namespace lh
