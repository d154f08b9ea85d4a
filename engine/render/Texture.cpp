/*
 * Keeps an image as a plain byte array, with four bytes per pixel or a single alpha byte, and
 * converts between those bytes and float colours. Each successful write through these methods
 * raises version_, so a holder of an older number can tell that its copy is stale; refused writes
 * leave the number alone.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace lh {

namespace {
// Clamping first makes out-of-range channels saturate instead of wrapping in the cast: 2.0 gives
// 255, and 0.5 gives 127.5, which rounds to 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }
}  // namespace

Texture::Texture(int width, int height, TextureFormat format, std::string name) {
    // Named before sizing, so that the error for a bad size can name the texture.
    SetName(std::move(name));
    Reinitialize(width, height, format);
}

bool Texture::Reinitialize(int width, int height, TextureFormat format) {
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) {
        Log::Error("Texture \"" + Name() + "\": size " + std::to_string(width) + " x " +
                   std::to_string(height) + " is outside 1.." + std::to_string(kMaxSize));
        return false;
    }
    width_ = width;
    height_ = height;
    // Must be set before the allocation below, because BytesPerPixel() reads it.
    format_ = format;
    pixels_.assign(
        static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(BytesPerPixel()), 0);
    ++version_;
    return true;
}

void Texture::SetPixel(int x, int y, const Color& c) {
    if (!InBounds(x, y)) {
        Log::Error("Texture \"" + Name() + "\": SetPixel(" + std::to_string(x) + ", " + std::to_string(y) +
                   ") outside " + std::to_string(width_) + " x " + std::to_string(height_));
        return;
    }
    // Byte offset of the pixel: in an RGBA8 texture 4 pixels wide, (1, 2) starts at (2 * 4 + 1) *
    // 4 = 36.
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
               static_cast<size_t>(BytesPerPixel());
    if (format_ == TextureFormat::RGBA8) {
        pixels_[i] = ToByte(c.r);
        pixels_[i + 1] = ToByte(c.g);
        pixels_[i + 2] = ToByte(c.b);
        pixels_[i + 3] = ToByte(c.a);
    } else {
        // Alpha8 keeps coverage only; the red, green and blue of `c` are dropped and read back as
        // 1.
        pixels_[i] = ToByte(c.a);
    }
    ++version_;
}

Color Texture::GetPixel(int x, int y) const {
    if (!InBounds(x, y)) {
        Log::Error("Texture \"" + Name() + "\": GetPixel(" + std::to_string(x) + ", " + std::to_string(y) +
                   ") outside " + std::to_string(width_) + " x " + std::to_string(height_));
        return Color::Clear();
    }
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
               static_cast<size_t>(BytesPerPixel());
    if (format_ == TextureFormat::RGBA8)
        return Color::FromBytes(pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]);
    return Color(1, 1, 1, pixels_[i] / 255.0f);
}

void Texture::Fill(const Color& c) {
    if (IsEmpty()) return;
    if (format_ == TextureFormat::RGBA8) {
        const uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
        // Relies on the byte count being a multiple of 4, as Reinitialize leaves it, so users of
        // EditPixels() must not resize the vector.
        for (size_t i = 0; i < pixels_.size(); i += 4)
            std::copy(px, px + 4, pixels_.begin() + static_cast<long>(i));
    } else {
        std::fill(pixels_.begin(), pixels_.end(), ToByte(c.a));
    }
    ++version_;
}

}  // namespace lh
