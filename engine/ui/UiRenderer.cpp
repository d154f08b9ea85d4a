/*
 * Turns canvases and immediate-mode labels into the layers, batches, vertices and indices of a
 * frame. Collect drives it: each canvas that can be seen opens a layer, its graphics fill the one
 * shared mesh in turn, and Append moves that mesh into layer space and joins it to the previous
 * batch where it can. Labels take the same path in a layer of their own after the canvases. A
 * layer's batches are one contiguous range, so a layer must be finished before the next begins.
 */
#include "engine/ui/UiRenderer.h"

#include "engine/core/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/RectMask.h"

namespace lh {

UiLayer& UiRenderer::BeginLayer(RenderFrame& frame, UiLayer::Space space, const Matrix4x4& viewProjection,
                                const Camera* camera, int sortingOrder) {
    UiLayer& layer = frame.uiLayers.emplace_back();
    layer.space = space;
    layer.viewProjection = viewProjection;
    layer.camera = camera;
    layer.sortingOrder = sortingOrder;
    layer.firstBatch = static_cast<uint32_t>(frame.uiBatches.size());
    layer.batchCount = 0;
    return layer;
}

// Returns -1 for no mask. Only the last added mask is remembered, so graphics under masks A, A, B,
// A get clips 0, 0, 1, 2, while an unmasked graphic in between does not make A be added again.
int32_t UiRenderer::ClipFor(RenderFrame& frame, const RectMask* mask) {
    if (!mask) return -1;
    if (mask != lastMask_ || frame.uiClips.empty()) {
        // Layer space is world space (screen pixels for a screen-space canvas): the mask's inverse
        // transform takes it into the space its rectangle is given in.
        UiClip& clip = frame.uiClips.emplace_back();
        clip.fromLayer = mask->GetTransform().WorldToLocalMatrix();
        clip.rect = mask->GetRectTransform()->GetRect();
        lastMask_ = mask;
    }
    return static_cast<int32_t>(frame.uiClips.size()) - 1;
}

void UiRenderer::Append(RenderFrame& frame, UiLayer& layer, const Matrix4x4& toLayer,
                        const Material* material, int32_t clip) {
    if (mesh_.Indices().empty()) return;
    // Mesh indices count from 0, so they are shifted by the vertices already in the frame: with
    // 100 present, mesh index 2 becomes 102.
    const auto base = static_cast<uint32_t>(frame.uiVertices.size());
    for (UiVertex v : mesh_.Vertices()) {
        v.position = toLayer.MultiplyPoint3x4(v.position);
        frame.uiVertices.push_back(v);
    }
    const auto& segments = mesh_.Segments();
    const auto firstIndex = static_cast<uint32_t>(frame.uiIndices.size());
    for (uint32_t i : mesh_.Indices()) frame.uiIndices.push_back(base + i);
    const auto total = static_cast<uint32_t>(mesh_.Indices().size());
    for (size_t s = 0; s < segments.size(); ++s) {
        uint32_t begin = segments[s].firstIndex;
        // A segment ends where the next starts, and the last at the index count: starts 0 and 6
        // with 9 indices give 0 to 6 and 6 to 9. A texture set without triangles after it gives an
        // empty range, skipped below.
        uint32_t end = s + 1 < segments.size() ? segments[s + 1].firstIndex : total;
        if (end <= begin) continue;
        // Runs that share a texture and follow each other in the index list draw as one batch.
        if (layer.batchCount > 0) {
            // The batch count check above keeps this from being the previous layer's last batch,
            // which must not grow.
            UiBatch& last = frame.uiBatches.back();
            if (last.texture == segments[s].texture && last.material == material && last.clip == clip &&
                last.firstIndex + last.indexCount == firstIndex + begin) {
                last.indexCount += end - begin;
                continue;
            }
        }
        frame.uiBatches.push_back({segments[s].texture, material, firstIndex + begin, end - begin, clip});
        ++layer.batchCount;
    }
}

void UiRenderer::AddCanvas(RenderFrame& frame, Canvas& canvas) {
    Matrix4x4 vp;
    const Camera* camera = nullptr;
    if (canvas.IsScreenSpace()) {
        vp = RenderFrame::ScreenProjection(frame.screenWidth, frame.screenHeight);
    } else {
        // A canvas without a camera leaves before BeginLayer, so it adds no empty layer to the
        // frame.
        camera = canvas.EventCamera();
        if (!camera) return;  // nothing sees it
        vp = camera->ViewProjectionMatrix();
    }
    UiLayer& layer =
        BeginLayer(frame, canvas.IsScreenSpace() ? UiLayer::Space::Screen : UiLayer::Space::World, vp, camera,
                   canvas.sortingOrder);
    if (camera) {
        const Transform& eye = camera->GetTransform();
        // Depth is measured along the camera's forward axis, not as straight distance: a canvas 10
        // units ahead and 3 to the side has depth 10.
        layer.viewDepth = Vector3::Dot(canvas.GetTransform().Position() - eye.Position(), eye.Forward());
    }
    // UiMesh::Clear leaves these two settings alone, so setting them once per canvas serves all
    // its graphics.
    mesh_.glyphs = &glyphs_;
    mesh_.rasterScale = canvas.ScaleFactor();
    for (const Ref<Graphic>& ref : canvas.DrawOrder()) {
        Graphic* g = ref.Get();
        if (!g || !g->IsActiveAndEnabled()) continue;
        mesh_.Clear();
        g->PopulateMesh(mesh_);
        Append(frame, layer, g->GetTransform().LocalToWorldMatrix(), g->material.Get(),
               ClipFor(frame, RectMask::Above(g->GetEntity())));
    }
}

void UiRenderer::AddLabels(RenderFrame& frame) {
    const auto& labels = ImmediateGui::Labels();
    if (labels.empty()) return;
    UiLayer& layer =
        BeginLayer(frame, UiLayer::Space::Screen,
                   RenderFrame::ScreenProjection(frame.screenWidth, frame.screenHeight), nullptr, 0);
    const auto height = static_cast<float>(frame.screenHeight);
    TextLayoutSettings settings;
    settings.richText = false;
    for (const auto& label : labels) {
        settings.font = label.style.font;
        settings.fontSize = static_cast<float>(label.style.fontSize);
        settings.alignment = label.style.alignment;
        settings.wrap = label.style.wordWrap;
        settings.color = label.style.textColor;
        // GUI rectangles run down from the top; layout runs up from the bottom.
        Rect r{label.rect.x, height - label.rect.y - label.rect.height, label.rect.width, label.rect.height};
        // With a frame 1080 pixels high, a label at y 20 and height 30 gets a bottom edge at 1030
        // and a top edge at 1060.
        labelLayout_.Layout(ImmediateGui::LabelText(label), settings, r);
        mesh_.Clear();
        for (const GlyphQuad& q : labelLayout_.BuildQuads(glyphs_.Atlas(), 1)) {
            mesh_.SetTexture(glyphs_.Page(q.page));
            // Corners start at the bottom left, and v1 goes with the bottom edge, v0 with the top.
            const Vector2 uvs[4] = {{q.u0, q.v1}, {q.u1, q.v1}, {q.u1, q.v0}, {q.u0, q.v0}};
            mesh_.AddQuad(q.corners, uvs, q.color);
        }
        // The layout rectangle is already in screen pixels, hence the identity matrix.
        Append(frame, layer, Matrix4x4::Identity(), nullptr);
    }
}

void UiRenderer::Collect(RenderFrame& frame) {
    // Clip indices belong to one frame's list, so a mask remembered from the previous frame must
    // not be matched.
    lastMask_ = nullptr;
    Canvas::RefreshAll();
    for (Canvas* c : Canvas::InDrawOrder()) AddCanvas(frame, *c);
    ImmediateGui::RunPass();
    AddLabels(frame);
    // Comes after both canvases and labels have used the atlas, so glyphs either of them added
    // reach the page textures this frame.
    glyphs_.Sync();
}

}  // namespace lh
