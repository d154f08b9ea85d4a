#pragma once
// What draws a frame. The OpenGL backend implements it with a window; the headless backends
// draw nothing (NullRenderBackend) or keep what they were given for tests (RecordingRenderBackend).
#include "engine/render/RenderFrame.h"

namespace lh {

class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;
    /// Draws `frame` (and presents it, for a window). Called once per rendered frame on the main
    /// thread; the frame's pointers are valid only during the call.
    virtual void Render(const RenderFrame& frame) = 0;
    /// A short name for logs ("null", "recording", "opengl").
    virtual const char* Name() const = 0;
};

}  // namespace lh
