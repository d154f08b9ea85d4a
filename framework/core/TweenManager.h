#pragma once
// TweenManager: the start-up loader that configures the tweening library for the whole game:
// capacity for 500 tweens and 100 sequences, default ease Linear, default update phase the
// normal per-frame update. Every tween that sets no ease of its own is therefore linear.
#include "engine/core/Result.h"
#include "engine/tween/TweenSettings.h"
#include "framework/core/IAutoLoadable.h"

namespace lh {

class TweenEngine;

class TweenManager final : public IAutoLoadable {
public:
    static constexpr int kTweenCapacity = 500;
    static constexpr int kSequenceCapacity = 100;

    /// Subscribe(), then InitializeTweening() on the current tween engine (a warning, and
    /// nothing configured, when there is none).
    [[nodiscard]] static LoadResult Load();

    /// Adds OnApplicationResumed to Events::ApplicationResumed, then OnApplicationPaused to
    /// Events::ApplicationPaused. The catalogue lives as long as the process, so handlers
    /// already subscribed by an earlier start-up in the same process are left as they are.
    static void Subscribe();
    /// Applies the game's tweening settings (Settings()) to `engine`.
    static void InitializeTweening(TweenEngine& engine);
    /// The settings InitializeTweening applies.
    static TweenSettings Settings();

    /// Handlers of the pause and resume events; they take no action.
    static void OnApplicationPaused() {}
    static void OnApplicationResumed() {}
};

}  // namespace lh
