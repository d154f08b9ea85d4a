#pragma once
// The geometry one graphic produces for a frame, in its rectangle's local space (canvas units, the
// pivot at the origin): vertices, triangles, and the texture each run of triangles samples. The UI
// renderer carries it into the frame's UI layers. Storage is reused from graphic to graphic.
#include <cstdint>
#include <vector>

#include "engine/render/RenderFrame.h"

namespace lh {

class GlyphPageTextures;
class Texture;

class UiMesh {
public:
    /// Where a run of triangles starts and what it samples (nullptr: opaque white).
    struct Segment {
        const Texture* texture = nullptr;
        uint32_t firstIndex = 0;
    };

    void Clear();
    /// Later triangles sample `texture` (nullptr: untextured).
    void SetTexture(const Texture* texture);
    uint32_t AddVertex(const Vector2& position, const Vector2& uv, const Color& color);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    /// Corners bottom-left, bottom-right, top-right, top-left with their texture coordinates.
    void AddQuad(const Vector2 (&corners)[4], const Vector2 (&uvs)[4], const Color& color);
    /// An axis-aligned rectangle with the uv rectangle mapped onto it.
    void AddRect(const Rect& rect, const Rect& uvRect, const Color& color);

    const std::vector<UiVertex>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    const std::vector<Segment>& Segments() const { return segments_; }

    /// Text support, set by the UI renderer: the glyph atlas with a texture per page (null: texts
    /// draw nothing) and the scale at which glyphs are rasterised (the canvas scale).
    GlyphPageTextures* glyphs = nullptr;
    float rasterScale = 1;

private:
    std::vector<UiVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Segment> segments_;
};

}  // namespace lh
