/*
 * Resolves a sprite to a texture, a pixel rectangle, texture coordinates and canvas sizes. With
 * shapes present the picture is rasterised on the CPU, pixel by pixel, from SpriteShape distances
 * and colours. GetTexture paints when paintedVersion_ is 0, and the size and coordinate queries go
 * through it, so even a const measurement can trigger painting. The factories just fill in shapes
 * and leave the painting to first use.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace lh {

Sprite::Sprite(Texture* t, Rect pixelRect, Vector4 b) : texture(t), rect(pixelRect), border(b) {}

void Sprite::Paint() const {
    int w = static_cast<int>(std::lround(size.x)), h = static_cast<int>(std::lround(size.y));
    if (w < 1 || h < 1 || w > kMaxPaintedSize || h > kMaxPaintedSize) {
        Log::Error("Sprite \"" + Name() + "\": painted size " + std::to_string(w) + " x " +
                       std::to_string(h) + " is outside 1.." + std::to_string(kMaxPaintedSize),
                   this);
        // The old picture is dropped and the sprite still counts as painted, so the error is not
        // logged again on each use. GetTexture returns null until MarkShapesChanged allows another
        // attempt.
        painted_.reset();
        paintedVersion_ = 1;
        return;
    }
    if (!painted_) painted_ = std::make_unique<Texture>();
    if (painted_->Width() != w || painted_->Height() != h) painted_->Reinitialize(w, h, TextureFormat::RGBA8);
    painted_->SetName(Name() + " (Painted)");
    auto& px = painted_->EditPixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Samples at the pixel's centre; row 0 is the bottom row, matching the shapes' origin.
            Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // Straight-alpha "over" of each shape in turn.
            float r = 0, g = 0, b = 0, a = 0;
            for (const SpriteShape& s : shapes) {
                const float feather = s.feather > 1.0f ? s.feather : 1.0f;
                // The edge ramp is centred on the outline: distance 0 gives 0.5, half a feather
                // inside gives 1 and half a feather outside gives 0.
                float coverage = Mathf::Clamp01(0.5f - s.Distance(p) / feather);
                if (coverage <= 0) continue;
                const Color c = s.gradient ? s.ColorAt(p) : s.color;
                float sa = c.a * coverage;
                if (sa <= 0) continue;
                // sa is above zero here, so the divisions by outA are defined. Half-covering white
                // over opaque red gives outA = 0.5 + 1 * 0.5 = 1 and a green of 0.5.
                float outA = sa + a * (1 - sa);
                r = (c.r * sa + r * a * (1 - sa)) / outA;
                g = (c.g * sa + g * a * (1 - sa)) / outA;
                b = (c.b * sa + b * a * (1 - sa)) / outA;
                a = outA;
            }
            size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
            px[i] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(r) * 255));
            px[i + 1] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(g) * 255));
            px[i + 2] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(b) * 255));
            px[i + 3] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(a) * 255));
        }
    painted_->MarkChanged();
    paintedVersion_ = 1;
}

const Texture* Sprite::GetTexture() const {
    if (IsProcedural()) {
        if (paintedVersion_ == 0) Paint();
        return painted_.get();
    }
    return texture.Get();
}

Rect Sprite::PixelRect() const {
    const Texture* t = GetTexture();
    if (!t) return {};
    // A procedural sprite ignores `rect` and uses its whole painted texture.
    if (!IsProcedural() && rect.width > 0 && rect.height > 0) return rect;
    return {0, 0, static_cast<float>(t->Width()), static_cast<float>(t->Height())};
}

Rect Sprite::UvRect() const {
    const Texture* t = GetTexture();
    // Also avoids dividing by the zero sides of an empty texture.
    if (!t || t->IsEmpty()) return {0, 0, 1, 1};
    Rect r = PixelRect();
    auto w = static_cast<float>(t->Width()), h = static_cast<float>(t->Height());
    return {r.x / w, r.y / h, r.width / w, r.height / h};
}

Vector2 Sprite::NativeSize() const {
    // At 200 pixels per unit the factor is 0.5, so 64 pixels span 32 canvas units. Zero or
    // negative values fall back to 1. BorderUnits must use the same factor.
    float k = pixelsPerUnit > 0 ? 100.0f / pixelsPerUnit : 1.0f;
    return PixelRect().Size() * k;
}

Vector4 Sprite::BorderUnits() const {
    float k = pixelsPerUnit > 0 ? 100.0f / pixelsPerUnit : 1.0f;
    return border * k;
}

std::unique_ptr<Sprite> Sprite::FromShapes(int width, int height, std::vector<SpriteShape> list,
                                           std::string name) {
    auto s = std::make_unique<Sprite>();
    s->SetName(std::move(name));
    s->size = {static_cast<float>(width), static_cast<float>(height)};
    s->shapes = std::move(list);
    return s;
}

std::unique_ptr<Sprite> Sprite::RoundedRect(int width, int height, float radius, std::string name) {
    SpriteShape r;
    r.type = SpriteShapeType::Rect;
    r.center = {width * 0.5f, height * 0.5f};
    r.size = {static_cast<float>(width), static_cast<float>(height)};
    r.cornerRadius = radius;
    auto s = FromShapes(width, height, {r}, std::move(name));
    // Capped at half of each side so opposite borders cannot overlap, the same cap RoundedBox puts
    // on the radius: 40 x 20 with radius 16 gives 10.
    float b = std::min({radius, width * 0.5f, height * 0.5f});
    s->border = {b, b, b, b};
    return s;
}

std::unique_ptr<Sprite> Sprite::Circle(int diameter, std::string name) {
    SpriteShape c;
    c.type = SpriteShapeType::Ellipse;
    c.center = {diameter * 0.5f, diameter * 0.5f};
    c.size = {static_cast<float>(diameter), static_cast<float>(diameter)};
    return FromShapes(diameter, diameter, {c}, std::move(name));
}

std::unique_ptr<Sprite> Sprite::Ring(int diameter, float thickness, std::string name) {
    SpriteShape c;
    c.type = SpriteShapeType::Ring;
    c.center = {diameter * 0.5f, diameter * 0.5f};
    c.size = {static_cast<float>(diameter), static_cast<float>(diameter)};
    c.thickness = thickness;
    return FromShapes(diameter, diameter, {c}, std::move(name));
}

}  // namespace lh
