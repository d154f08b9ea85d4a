#pragma once
// DevPanelHideable: marks an object that disappears while the developer panel has the game
// paused (overlays that would hide what is being inspected). A pause deactivates it only if it
// was active, and the next resume reactivates exactly those; a reset restores the time scale
// without a resume, so they stay hidden until the next resume request.
#include "framework/core/Base.h"

namespace lh {

class DevPanelHideable : public Base {
public:
    /// Set when a pause deactivated this object, so that the resume reactivates it.
    bool isNeedActivationAfterPause = false;

    /// Attaches the pause and resume handlers (DevPanelManager calls it when it is created).
    void OnSubscribe();
    void OnUnsubsribe();
    void OnDebugPanelRequestPause();
    void OnDebugPanelRequestResume();

    /// Detaches too: the manager attaches hideables that are still inactive and so may be
    /// destroyed without ever having been created (no OnDestroy then).
    ~DevPanelHideable() override;

protected:
    void OnDestroy() override;
};

}  // namespace lh
