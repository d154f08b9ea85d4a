#pragma once
// Splash: the full-screen cover over every reset. When the scene has loaded it is opaque at
// once, the reset builds the first level behind it, and it fades out; between levels it fades
// in, the reset runs while it is fully opaque, and it fades out again.
#include "engine/scene/Ref.h"
#include "framework/ui/CanvasElement.h"

namespace lh {

class Splash : public CanvasElement {
public:
    Ref<Base> background;
    /// Seconds of the cover's fade-in between levels.
    float fadeInTime = 0.35f;
    /// Seconds of the cover's fade-out.
    float fadeOutTime = 0.45f;

    void Subscribe() override;
    void Unsubscribe() override;

    void OnSceneLoaded();
    void OnRequestSplash();
};

}  // namespace lh
