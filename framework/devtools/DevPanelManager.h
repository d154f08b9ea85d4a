#pragma once
// DevPanelManager: the developer tools' switchboard. Every frame it watches for the opening
// gesture — three or more fingers down, or the D key going down — and raises
// Events.RequestDebugPanelShow (held fingers raise it every frame; a shown panel ignores it).
// It pauses and resumes the game through the time scale ("paused" is a scale below 0.1), jumps
// to a level by storing it and asking for a reset, and puts the time scale back to 1 when the
// reset chain rebuilds the level (without a resume event).
//
// The DevPanelHideable objects present in the scene when the manager is created are
// registered then; objects created later never hide.
#include "framework/core/BaseSingleton.h"

namespace lh {

class DevPanelManager : public BaseSingleton<DevPanelManager> {
public:
    static constexpr const char* LevelKey = "level";
    /// The game's "a won level moves on at the next reset" flag, which a jump overrides.
    static constexpr const char* RequestLevelIncreaseKey = "lvl.incr";

    /// Whether the opening gesture is watched at all.
    bool isDebugPanelActive = true;

    bool IsNeedToRequestDebugPanelShow() const;
    static bool IsGamePaused();
    /// Time scale 0, then Events.DebugPanelRequestPause.
    void PauseGame();
    /// Time scale 1, then Events.DebugPanelRequestResume.
    void ResumeGame();
    /// Stores the zero-based `level` under "level" and drops a level increase that a win left
    /// due, then raises Events.ResetAvailable and Events.RequestReset so that the reset chain
    /// builds it.
    void SelectLevel(int level);
    void InitDebugPanelHideables();
    void OnBeforeGenerationReset();

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;
};

}  // namespace lh
