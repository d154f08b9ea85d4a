#pragma once
// A picture for UI images: a rectangle of a texture with a nine-slice border, or a procedural
// picture painted from simple shapes (rounded rectangles, circles, rings, icons made of segments)
// into a texture the sprite owns. A procedural sprite paints on first use and again after
// MarkShapesChanged().
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector4.h"
#include "engine/render/Texture.h"
#include "engine/scene/Ref.h"
#include "engine/ui/SpriteShape.h"
#include "engine/ui/RegisterUiContent.h"

namespace lh {

class Sprite : public Asset {
public:
    /// The largest procedural sprite side, in pixels.
    static constexpr int kMaxPaintedSize = 2048;

    Sprite() = default;
    /// A sprite over `pixelRect` of `texture` (a zero-size rect means the whole texture).
    explicit Sprite(Texture* texture, Rect pixelRect = {}, Vector4 border = {});

    // --- a picture from a texture ---
    Ref<Texture> texture;
    /// Pixels of the texture, bottom-left origin; zero width or height: the whole texture.
    Rect rect;
    /// Nine-slice border in pixels: left, bottom, right, top.
    Vector4 border;
    /// Sprite pixels per 100 canvas units: at the usual 100, one sprite pixel is one canvas unit.
    float pixelsPerUnit = 100;

    // --- a procedural picture (used when `shapes` is not empty) ---
    /// Size of the painted texture in pixels (each side 1 .. kMaxPaintedSize).
    Vector2 size{64, 64};
    std::vector<SpriteShape> shapes;
    /// Repaints on the next use.
    void MarkShapesChanged() { paintedVersion_ = 0; }

    /// The texture drawn (painted first when procedural); nullptr when there is none.
    const Texture* GetTexture() const;
    /// The pixels used, within GetTexture().
    Rect PixelRect() const;
    /// PixelRect() in texture coordinates (0..1).
    Rect UvRect() const;
    /// Size in canvas units: PixelRect() size × 100 / pixelsPerUnit.
    Vector2 NativeSize() const;
    /// The border in canvas units (same scale as NativeSize).
    Vector4 BorderUnits() const;

    // --- ready-made procedural sprites, white so that the image colour tints them ---
    /// A rounded rectangle whose nine-slice border is the corner radius, so it stretches cleanly.
    static std::unique_ptr<Sprite> RoundedRect(int width, int height, float radius,
                                               std::string name = "RoundedRect");
    static std::unique_ptr<Sprite> Circle(int diameter, std::string name = "Circle");
    static std::unique_ptr<Sprite> Ring(int diameter, float thickness, std::string name = "Ring");
    static std::unique_ptr<Sprite> FromShapes(int width, int height, std::vector<SpriteShape> shapes,
                                              std::string name);

private:
    void Paint() const;
    bool IsProcedural() const { return !shapes.empty(); }

    mutable std::unique_ptr<Texture> painted_;
    mutable uint64_t paintedVersion_ = 0;
};

}  // namespace lh
