/*
 * Builds the mesh of a UI image as a plain rectangle, a nine-part stretched border or a partial
 * fill. PopulateMesh picks the texture and UV rectangle, then hands over to AddSliced or AddFilled
 * when the type asks for it. Radial fills are worked out in a unit square as a fan of triangles
 * around a pivot, and only at the end mapped to the real rectangle and its UVs.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace lh {

namespace {

// Maps a point in `r` linearly to the same relative place in `uv`. A side of zero length yields
// the minimum edge instead of a division by zero.
Vector2 UvAt(const Rect& r, const Rect& uv, Vector2 p) {
    float tx = r.width != 0 ? (p.x - r.x) / r.width : 0.0f;
    float ty = r.height != 0 ? (p.y - r.y) / r.height : 0.0f;
    return {uv.x + tx * uv.width, uv.y + ty * uv.height};
}

// Where a ray from `c` (inside or on the border of `r`) at `degrees` leaves the rectangle.
Vector2 RayExit(const Rect& r, Vector2 c, float degrees) {
    float a = degrees * Mathf::Deg2Rad;
    Vector2 d{std::cos(a), std::sin(a)};
    float best = 1e30f;
    // Near-zero components count as parallel to that side. At 90 degrees the computed cosine can
    // be a tiny negative number; from the bottom-left corner the left edge would then be hit at
    // distance 0, and the exit would collapse onto the pivot.
    const float eps = 1e-5f;
    if (d.x > eps) best = std::min(best, (r.XMax() - c.x) / d.x);
    if (d.x < -eps) best = std::min(best, (r.XMin() - c.x) / d.x);
    if (d.y > eps) best = std::min(best, (r.YMax() - c.y) / d.y);
    if (d.y < -eps) best = std::min(best, (r.YMin() - c.y) / d.y);
    if (best > 1e29f) best = 0;
    Vector2 p = c + d * std::max(best, 0.0f);
    // Takes off rounding error, so that the point never lies outside the rectangle.
    return {Mathf::Clamp(p.x, r.XMin(), r.XMax()), Mathf::Clamp(p.y, r.YMin(), r.YMax())};
}

float AngleOf(Vector2 from, Vector2 to) { return std::atan2(to.y - from.y, to.x - from.x) * Mathf::Rad2Deg; }

}  // namespace

// NaN is turned into 0 here because it would pass the `f <= 0` test in AddFilled and spoil every
// vertex.
void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount); }

float Image::PreferredWidth() {
    const Sprite* s = sprite.Get();
    return s ? s->NativeSize().x : -1.0f;
}

float Image::PreferredHeight() {
    const Sprite* s = sprite.Get();
    return s ? s->NativeSize().y : -1.0f;
}

Rect Image::DrawRect(const Rect& r) const {
    const Sprite* s = sprite.Get();
    if (!preserveAspect || !s) return r;
    Vector2 native = s->NativeSize();
    if (native.x <= 0 || native.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    float spriteAspect = native.x / native.y, rectAspect = r.width / r.height;
    // The sprite is wider in proportion, so the width is kept and the height centred: a 200x100
    // sprite in a 100x100 rectangle becomes 100x50, moved up by 25.
    if (spriteAspect > rectAspect) {
        float h = r.width / spriteAspect;
        return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
    }
    float w = r.height * spriteAspect;
    return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
}

void Image::PopulateMesh(UiMesh& mesh) {
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    const Sprite* s = sprite.Get();
    mesh.SetTexture(s ? s->GetTexture() : nullptr);
    // Without a sprite the image is still drawn, as an untextured area in its colour.
    Rect uv = s ? s->UvRect() : Rect(0, 0, 1, 1);
    Rect r = rt->GetRect();
    switch (type) {
        case ImageType::Simple:
            mesh.AddRect(DrawRect(r), uv, color);
            break;
        case ImageType::Sliced:
            // Slicing stretches over the full rectangle; preserveAspect has no effect on it.
            AddSliced(mesh, r, uv);
            break;
        case ImageType::Filled:
            AddFilled(mesh, DrawRect(r), uv);
            break;
    }
}

void Image::AddSliced(UiMesh& mesh, const Rect& r, const Rect& uv) {
    const Sprite* s = sprite.Get();
    Vector4 b = s ? s->BorderUnits() : Vector4::Zero();
    if (!s || (b.x <= 0 && b.y <= 0 && b.z <= 0 && b.w <= 0)) {
        mesh.AddRect(r, uv, color);
        return;
    }
    // Borders that do not fit shrink together, so opposite corners never overlap.
    float sx = b.x + b.z > r.width && b.x + b.z > 0 ? r.width / (b.x + b.z) : 1.0f;
    float sy = b.y + b.w > r.height && b.y + b.w > 0 ? r.height / (b.y + b.w) : 1.0f;
    // Borders are ordered left, bottom, right, top. With 40 units on the left and right of a
    // 40-unit width, `sx` is 0.5 and the columns fall at 0, 20, 20 and 40, leaving no middle.
    const float xs[4] = {r.XMin(), r.XMin() + b.x * sx, r.XMax() - b.z * sx, r.XMax()};
    const float ys[4] = {r.YMin(), r.YMin() + b.y * sy, r.YMax() - b.w * sy, r.YMax()};
    Rect px = s->PixelRect();
    Vector4 bp = s->border;
    float tw = px.width > 0 ? uv.width / px.width : 0, th = px.height > 0 ? uv.height / px.height : 0;
    // UV cuts use the sprite's border in pixels without the shrink factor, so a border that had to
    // shrink shows all its art squeezed, not cropped.
    const float us[4] = {uv.XMin(), uv.XMin() + bp.x * tw, uv.XMax() - bp.z * tw, uv.XMax()};
    const float vs[4] = {uv.YMin(), uv.YMin() + bp.y * th, uv.YMax() - bp.w * th, uv.YMax()};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Skips cells with no area, such as the middle column when the borders use up the
            // whole width.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            mesh.AddRect(Rect::MinMax(xs[i], ys[j], xs[i + 1], ys[j + 1]),
                         Rect::MinMax(us[i], vs[j], us[i + 1], vs[j + 1]), color);
        }
}

void Image::AddFilled(UiMesh& mesh, const Rect& r, const Rect& uv) {
    float f = fillAmount_;
    if (f <= 0) return;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Rect part = r;
        if (fillMethod == FillMethod::Horizontal) {
            part.width = r.width * f;
            // Origin 1 anchors the fill to the right, any other value to the left: a quarter of a
            // 200-unit width starts at 150 instead of 0.
            if (fillOrigin == 1) part.x = r.XMax() - part.width;
        } else {
            part.height = r.height * f;
            if (fillOrigin == 1) part.y = r.YMax() - part.height;
        }
        // The UVs are cut by the same share as the rectangle, so filling reveals the sprite rather
        // than stretching it.
        Vector2 a = UvAt(r, uv, part.Min()), b = UvAt(r, uv, part.Max());
        mesh.AddRect(part, Rect::MinMax(a.x, a.y, b.x, b.y), color);
        return;
    }
    // Radial fills turn in the rectangle's own proportions: angles are measured in the unit square
    // that maps onto it, so a quarter of a circle fill is always a quarter of the rectangle.
    const Rect unit(0, 0, 1, 1);
    // The remainder of a negative number is negative in C++, so it is wrapped twice: -1 becomes 3.
    // This keeps the index within the four-element tables below.
    int origin = ((fillOrigin % 4) + 4) % 4;
    Vector2 pivot;
    float start = 0, total = 360;
    const Vector2 bl{0, 0}, br{1, 0}, tr{1, 1}, tl{0, 1};
    if (fillMethod == FillMethod::Radial90) {
        total = 90;
        const Vector2 corners[4] = {bl, tl, tr, br};
        const float clockwiseStart[4] = {90, 0, 270, 180};  // along the edge the sweep leaves from
        pivot = corners[origin];
        // Both directions cover the same quadrant, so the counterclockwise start is the clockwise
        // end. From the bottom-left corner, clockwise runs from 90 to 0 and counterclockwise from
        // 0 to 90.
        start = fillClockwise ? clockwiseStart[origin] : clockwiseStart[origin] - 90;
    } else if (fillMethod == FillMethod::Radial180) {
        total = 180;
        const Vector2 mids[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        const float clockwiseStart[4] = {180, 90, 0, 270};
        pivot = mids[origin];
        start = fillClockwise ? clockwiseStart[origin] : clockwiseStart[origin] - 180;
    } else {
        const float starts[4] = {270, 0, 90, 180};
        pivot = {0.5f, 0.5f};
        start = starts[origin];
    }
    float dir = fillClockwise ? -1.0f : 1.0f;
    float sweep = total * f;
    // Outline: the exit point at the start, the corners inside the swept angle, the exit at the end.
    Vector2 outline[6];
    int count = 0;
    outline[count++] = RayExit(unit, pivot, start);
    struct Corner {
        float along;
        Vector2 p;
    } inside[4];
    int insideCount = 0;
    for (Vector2 c : {bl, br, tr, tl}) {
        // A corner that is itself the pivot has no direction, which happens in Radial90.
        if (Vector2::Distance(c, pivot) < 1e-6f) continue;
        // Degrees travelled from the start in the fill direction. Adding 720 keeps the fmod input
        // positive. For a clockwise full-circle fill from the bottom (270), the bottom-left corner
        // is at -135, giving 405 + 720 = 1125, which reduces to 45.
        float along = std::fmod((AngleOf(pivot, c) - start) * dir + 720.0f, 360.0f);
        // Corners at either end of the sweep are left out, since the exit points already cover
        // them.
        if (along > 1e-3f && along < sweep - 1e-3f) inside[insideCount++] = {along, c};
    }
    // The fan needs its corners in sweep order, and the loop above visits them in a fixed one. An
    // insertion sort is enough for at most four.
    for (int i = 1; i < insideCount; ++i)
        for (int j = i; j > 0 && inside[j].along < inside[j - 1].along; --j)
            std::swap(inside[j], inside[j - 1]);
    for (int i = 0; i < insideCount; ++i) outline[count++] = inside[i].p;
    // At most four corners and two exits fill the six slots. A clockwise half circle from the
    // bottom gives (0.5, 0), (0, 0), (0, 1), (0.5, 1), the left half.
    outline[count++] = RayExit(unit, pivot, start + dir * sweep);
    auto place = [&](Vector2 u) { return Vector2(r.x + u.x * r.width, r.y + u.y * r.height); };
    auto uvOf = [&](Vector2 u) { return Vector2(uv.x + u.x * uv.width, uv.y + u.y * uv.height); };
    uint32_t centre = mesh.AddVertex(place(pivot), uvOf(pivot), color);
    uint32_t prev = mesh.AddVertex(place(outline[0]), uvOf(outline[0]), color);
    for (int i = 1; i < count; ++i) {
        uint32_t next = mesh.AddVertex(place(outline[i]), uvOf(outline[i]), color);
        mesh.AddTriangle(centre, prev, next);
        prev = next;
    }
}

}  // namespace lh
