/*
 * Refills one frame with the scene first and the UI second, then submits it if a backend is set.
 */
#include "engine/ui/FrameRenderer.h"

#include "engine/core/Application.h"

namespace lh {

void FrameRenderer::Build() {
    frame_.Reset(Screen::Width(), Screen::Height());
    scene_.Collect(frame_);
    ui_.Collect(frame_);
}

void FrameRenderer::Submit() {
    if (backend_) backend_->Render(frame_);
}

}  // namespace lh
