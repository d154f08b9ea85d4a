#pragma once
// ApplicationManager: the persistent component that turns the platform's focus, pause and
// scene-loaded notifications into the catalogue events ApplicationPaused, ApplicationResumed
// and SceneLoaded. ApplicationManagerLoader makes the one instance at start-up; it is never
// placed in a scene.
//
// Focus and pause are reported independently: a trip to the background that both loses
// focus and pauses raises ApplicationPaused twice (and ApplicationResumed twice on return),
// so handlers must tolerate repeats.
#include <string>

#include "engine/scene/Component.h"

namespace lh {

class ApplicationManager final : public Component {
public:
    /// When true, losing focus or pausing sets the time scale to 0 and regaining focus or
    /// resuming sets it to 1, before the event is raised. Off by default: the time scale is
    /// left alone.
    bool isNeedToChangeTimeScale = false;

    /// The scene-loaded notification: raises Events::SceneLoaded (any scene).
    void OnSceneLoaded(const std::string& sceneName);

protected:
    /// Becomes persistent and listens for scene loads for the rest of the world's life.
    void OnCreate() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

private:
    void SetPaused(bool paused);
};

}  // namespace lh
