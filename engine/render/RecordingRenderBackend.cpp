/*
 * Keeps a copy of the latest frame, replacing the one before, and adds up its mesh draws when
 * asked.
 */
#include "engine/render/RecordingRenderBackend.h"

namespace lh {

void RecordingRenderBackend::Render(const RenderFrame& frame) {
    last_ = frame;
    ++frames_;
}

size_t RecordingRenderBackend::LastMeshDrawCount() const {
    size_t n = 0;
    for (size_t i = 0; i < last_.cameraCount; ++i)
        n += last_.cameras[i].opaque.size() + last_.cameras[i].transparent.size();
    return n;
}

}  // namespace lh
