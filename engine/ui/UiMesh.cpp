/*
 * Builds one graphic's geometry as flat vertex and index arrays, with segments marking where the
 * sampled texture changes. Rectangles reduce to quads, and quads to single vertices and triangles.
 * A segment runs until the next one's first index, so a texture must be set before the triangles
 * that sample it.
 */
#include "engine/ui/UiMesh.h"

namespace lh {

void UiMesh::Clear() {
    vertices_.clear();
    indices_.clear();
    segments_.clear();
}

void UiMesh::SetTexture(const Texture* texture) {
    if (!segments_.empty() && segments_.back().texture == texture) return;
    if (!segments_.empty() && segments_.back().firstIndex == indices_.size()) {
        segments_.back().texture = texture;  // the previous run never got a triangle
        return;
    }
    segments_.push_back({texture, static_cast<uint32_t>(indices_.size())});
}

uint32_t UiMesh::AddVertex(const Vector2& position, const Vector2& uv, const Color& color) {
    vertices_.push_back({Vector3(position.x, position.y, 0), uv, color});
    return static_cast<uint32_t>(vertices_.size() - 1);
}

// Triangles added before any SetTexture open an untextured segment at 0, so the first segment
// covers the index list from its start.
void UiMesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    if (segments_.empty()) segments_.push_back({nullptr, 0});
    indices_.insert(indices_.end(), {a, b, c});
}

// Four vertices serve both triangles, which meet along the diagonal from corner 0 to corner 2.
void UiMesh::AddQuad(const Vector2 (&corners)[4], const Vector2 (&uvs)[4], const Color& color) {
    uint32_t i0 = AddVertex(corners[0], uvs[0], color);
    uint32_t i1 = AddVertex(corners[1], uvs[1], color);
    uint32_t i2 = AddVertex(corners[2], uvs[2], color);
    uint32_t i3 = AddVertex(corners[3], uvs[3], color);
    AddTriangle(i0, i1, i2);
    AddTriangle(i0, i2, i3);
}

void UiMesh::AddRect(const Rect& r, const Rect& uv, const Color& color) {
    const Vector2 corners[4] = {
        {r.XMin(), r.YMin()}, {r.XMax(), r.YMin()}, {r.XMax(), r.YMax()}, {r.XMin(), r.YMax()}};
    const Vector2 uvs[4] = {
        {uv.XMin(), uv.YMin()}, {uv.XMax(), uv.YMin()}, {uv.XMax(), uv.YMax()}, {uv.XMin(), uv.YMax()}};
    AddQuad(corners, uvs, color);
}

}  // namespace lh
