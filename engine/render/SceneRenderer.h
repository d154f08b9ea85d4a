#pragma once
// Gathers the 3D part of a frame: for each enabled camera (by depth) the renderers and particle
// systems on its culling layers whose bounds meet its view, sorted for drawing, and the main
// directional light. Keeps scratch storage between frames; allocates nothing in a steady scene.
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/render/RenderFrame.h"

namespace lh {

class SceneRenderer {
public:
    /// Appends camera passes and the main light to `frame` (call frame.Reset first).
    void Collect(RenderFrame& frame);

    /// Whether `bounds` meets the view volume of `viewProjection` (a conservative box test).
    static bool IsInView(const Matrix4x4& viewProjection, const Bounds& bounds);

private:
    std::vector<Camera*> cameras_;
};

}  // namespace lh
