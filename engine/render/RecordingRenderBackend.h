#pragma once
// A headless backend that keeps a copy of the last frame it was given and counts frames, so that
// tests can see what would have been drawn. The copy's pointers are only good until the scene
// changes; read them right after the frame.
#include "engine/render/IRenderBackend.h"

namespace lh {

class RecordingRenderBackend final : public IRenderBackend {
public:
    void Render(const RenderFrame& frame) override;
    const char* Name() const override { return "recording"; }

    int FrameCount() const { return frames_; }
    const RenderFrame& LastFrame() const { return last_; }
    /// Mesh draws of the last frame over every camera pass (opaque and transparent).
    size_t LastMeshDrawCount() const;

private:
    RenderFrame last_;
    int frames_ = 0;
};

}  // namespace lh
