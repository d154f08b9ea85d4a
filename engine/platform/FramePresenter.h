#pragma once
// The render phase of a windowed (or offscreen) run: gathers the frame (FrameRenderer: the 3D
// scene, the canvases, the labels), adds the debug lines and gizmo lines while the debug view is
// on, and hands it to the GL renderer, which draws and presents it. A key (F3 by default) turns
// the debug view on and off.
//
// Register it with Engine::AddSystem after the engine's own systems, so that it renders what the
// frame's updates left. Not owned by the engine; main thread only.
#include "engine/input/Key.h"
#include "engine/loop/EngineSystem.h"
#include "engine/ui/FrameRenderer.h"

namespace lh {

class GlRenderBackend;

class FramePresenter final : public EngineSystem {
public:
    /// `backend` is not owned and must outlive the presenter.
    explicit FramePresenter(GlRenderBackend& backend);

    /// The key that turns the debug view on and off; Key::None: no key does.
    void SetDebugToggleKey(Key key) { toggleKey_ = key; }
    void SetDebugView(bool on);
    bool DebugView() const;

    FrameRenderer& Renderer() { return renderer_; }

    void BeginFrame() override;
    void Render() override;

private:
    void AddDebugLines(RenderFrame& frame) const;

    GlRenderBackend& backend_;
    FrameRenderer renderer_;
    Key toggleKey_ = Key::F3;
};

}  // namespace lh
