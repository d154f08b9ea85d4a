#pragma once
// The tween engine's global configuration and the small enumerations that tweens and
// sequences share.
#include <cstdint>

#include "engine/tween/Ease.h"

namespace lh {

/// How a tween or sequence with more than one loop plays each further loop.
enum class LoopType : uint8_t {
    Restart,      ///< every loop starts again from the start values
    Yoyo,         ///< odd loops play backwards (the ease mirrored), so loop 2 ends where loop 1 began
    Incremental,  ///< every loop continues from where the previous ended, by the same change
};

/// The engine phase in which a tween or sequence advances.
enum class UpdatePhase : uint8_t {
    Normal,  ///< every frame, after the per-frame component hooks and routines
    Late,    ///< every frame, after the late hooks
    Fixed,   ///< every physics step, with the step's duration
    Manual,  ///< only when the game calls TweenEngine::Update(UpdatePhase::Manual, ...)
};
inline constexpr int kUpdatePhaseCount = 4;

struct TweenSettings {
    /// Tweens that can be alive at once before the pool grows (it grows with a warning and
    /// never refuses a tween).
    int tweenCapacity = 500;
    /// Sequences that can be alive at once before their pool grows (same rule).
    int sequenceCapacity = 100;
    /// The ease of every tween and sequence whose ease is Ease::Unset.
    Ease defaultEase = Ease::Linear;
    /// The phase new tweens and sequences advance in.
    UpdatePhase defaultUpdatePhase = UpdatePhase::Normal;
    /// New tweens and sequences start playing at the next update of their phase.
    bool defaultAutoPlay = true;
    /// A tween or sequence that reaches its end is killed (its handle goes dead, its kill
    /// callback runs). Off: it stays, complete, until killed or restarted.
    bool defaultAutoKill = true;
};

}  // namespace lh
