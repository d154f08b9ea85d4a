#pragma once
// SplashStandIn: stands in for the splash screen until the screens exist. It raises
// Events.RequestForceReset once the scene has loaded (the first level is built by the reset
// chain) and again on every Events.RequestSplash (the next, or the same, level), at once,
// with nothing to cover the view.
#include "engine/scene/Component.h"

namespace lh {

class SplashStandIn : public Component {
public:
    void OnSceneLoaded();
    void OnRequestSplash();

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace lh
