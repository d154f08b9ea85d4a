#pragma once
// Simple shapes a procedural sprite paints, in the sprite's pixels (origin at the bottom-left).
// Edges are anti-aliased over one pixel; shapes are painted in order, later ones over earlier ones.
#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

namespace lh {

enum class SpriteShapeType : uint8_t {
    Rect,      ///< `size` box at `center`, corners rounded by `cornerRadius`, turned by `rotation`
    Ellipse,   ///< `size` ellipse at `center`
    Ring,      ///< the outer `thickness` pixels of the ellipse
    Triangle,  ///< isosceles in the `size` box, apex up (+y) before `rotation`
    Segment,   ///< a line from `from` to `to`, `thickness` wide, with round caps
};

struct SpriteShape {
    SpriteShapeType type = SpriteShapeType::Rect;
    Vector2 center{};
    Vector2 size{};
    float cornerRadius = 0;
    float thickness = 1;
    /// Degrees, counter-clockwise.
    float rotation = 0;
    Vector2 from{};
    Vector2 to{};
    Color color = Color::White();
    /// With `gradient` set the fill blends from `color` to `gradientColor` across the shape's
    /// `size` box along `gradientAngle` (degrees counter-clockwise from +x; 90 runs bottom to top).
    bool gradient = false;
    Color gradientColor = Color::White();
    float gradientAngle = 90;
    /// Width of the anti-aliased edge in pixels (>= 1); wider gives soft shadows and glows.
    float feather = 1;

    /// The fill colour at `p` (the gradient's, when set).
    Color ColorAt(Vector2 p) const;

    /// Signed distance in pixels from `p` to the shape's outline: negative inside.
    float Distance(Vector2 p) const;
};

}  // namespace lh
