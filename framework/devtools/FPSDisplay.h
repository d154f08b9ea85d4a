#pragma once
// FPSDisplay: a frame-time read-out along the top of the screen, "16.7 ms (60 fps)", drawn in
// the immediate-mode label pass. The frame time is an exponential moving average of the
// unscaled frame duration (a tenth of the way each frame), so a paused game still shows the
// real rate. Starting it sets the target frame rate to 60.
#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/ImmediateGui.h"

namespace lh {

class FPSDisplay : public Component, public IImmediateGuiHandler {
public:
    Color color{1, 0, 0, 1};
    /// Smoothed frame duration, seconds.
    float deltaTime = 0;

    void OnImmediateGui() override;
    /// The read-out for the current deltaTime, "20.0 ms (50 fps)"; valid until the next call.
    const char* Format();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnFrame() override;

private:
    char text[48] = {};
};

}  // namespace lh
