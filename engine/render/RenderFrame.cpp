/*
 * Recycles the storage of one frame's draw lists. Resetting zeroes the live camera count but
 * leaves the passes in place, so their inner vectors keep their capacity when AddCamera hands them
 * out again.
 */
#include "engine/render/RenderFrame.h"

namespace lh {

void RenderFrame::Reset(int width, int height) {
    screenWidth = width;
    screenHeight = height;
    cameraCount = 0;
    mainLight = DirectionalLightInfo();
    uiVertices.clear();
    uiIndices.clear();
    uiBatches.clear();
    uiClips.clear();
    uiLayers.clear();
    lines.clear();
}

CameraPass& RenderFrame::AddCamera() {
    // Growing can move the passes, so a reference from an earlier call may dangle afterwards.
    if (cameraCount == cameras.size()) cameras.emplace_back();
    CameraPass& pass = cameras[cameraCount++];
    pass.camera = nullptr;
    pass.opaque.clear();
    pass.transparent.clear();
    pass.particles.clear();
    return pass;
}

Matrix4x4 RenderFrame::ScreenProjection(int width, int height) {
    return Matrix4x4::Orthographic(0, static_cast<float>(width > 0 ? width : 1), 0,
                                   static_cast<float>(height > 0 ? height : 1), -1, 1);
}

}  // namespace lh
