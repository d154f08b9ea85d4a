#pragma once
// Gathers the UI part of a frame: every enabled canvas (world-space ones first, then screen-space
// ones, in Canvas::InDrawOrder) and the immediate-mode labels, as vertices and batches in the
// frame's UI layers; graphics below a RectMask get its rectangle as their batches' clip. Owns the glyph atlas texts draw from. Allocates nothing in a steady UI once its buffers
// and the atlas have warmed up.
#include "engine/render/RenderFrame.h"
#include "engine/ui/GlyphPageTextures.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiMesh.h"

namespace lh {

class Canvas;
class RectMask;

class UiRenderer {
public:
    /// Refreshes the canvases (Canvas::RefreshAll), runs the label pass (ImmediateGui::RunPass)
    /// and appends the UI layers to `frame` (after its camera passes). Glyph pages are synced
    /// into their textures before it returns.
    void Collect(RenderFrame& frame);
    GlyphPageTextures& Glyphs() { return glyphs_; }

private:
    void AddCanvas(RenderFrame& frame, Canvas& canvas);
    void AddLabels(RenderFrame& frame);
    void Append(RenderFrame& frame, UiLayer& layer, const Matrix4x4& toLayer, const Material* material,
                int32_t clip = -1);
    /// The frame's clip index for the mask, added when the mask is not the last one added.
    int32_t ClipFor(RenderFrame& frame, const RectMask* mask);
    UiLayer& BeginLayer(RenderFrame& frame, UiLayer::Space space, const Matrix4x4& viewProjection,
                        const Camera* camera, int sortingOrder);

    const RectMask* lastMask_ = nullptr;
    UiMesh mesh_;
    GlyphPageTextures glyphs_;
    TextLayout labelLayout_;
};

}  // namespace lh
