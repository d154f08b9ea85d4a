#pragma once
// One frame's drawing, start to finish: the 3D scene (SceneRenderer), the canvases and labels
// (UiRenderer), then the backend. The engine calls Render() once per frame in its render phase;
// code that adds to the frame (debug lines) can run between Build() and Submit().
#include "engine/render/IRenderBackend.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/UiRenderer.h"

namespace lh {

class FrameRenderer {
public:
    /// `backend` is not owned; nullptr gathers frames but draws nothing.
    explicit FrameRenderer(IRenderBackend* backend = nullptr) : backend_(backend) {}

    void SetBackend(IRenderBackend* backend) { backend_ = backend; }
    IRenderBackend* Backend() const { return backend_; }

    /// Resets the frame to the current screen size and gathers the scene and the UI into it.
    void Build();
    /// Hands the built frame to the backend.
    void Submit();
    void Render() {
        Build();
        Submit();
    }

    RenderFrame& Frame() { return frame_; }
    UiRenderer& Ui() { return ui_; }

private:
    IRenderBackend* backend_;
    RenderFrame frame_;
    SceneRenderer scene_;
    UiRenderer ui_;
};

}  // namespace lh
