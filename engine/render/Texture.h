#pragma once
// A 2D image held in CPU memory. The render backend uploads it and uploads again whenever
// Version() changes; nothing here touches a GPU.
//
// Rows are stored bottom row first (row 0 is v = 0), so pixel (x, y) sits where texture
// coordinates (x + 0.5) / width, (y + 0.5) / height sample.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/Color.h"
#include "engine/render/RegisterRenderContent.h"

namespace lh {

enum class TextureFormat : uint8_t {
    RGBA8,   ///< four bytes per pixel, straight (not premultiplied) alpha
    Alpha8,  ///< one byte of coverage per pixel; samples as white with that alpha
};

enum class TextureFilter : uint8_t { Point, Bilinear };
enum class TextureWrap : uint8_t { Clamp, Repeat };

class Texture : public Asset {
public:
    /// Largest width or height accepted.
    static constexpr int kMaxSize = 8192;

    Texture() = default;
    /// A texture of the given size, every pixel transparent black. A size outside [1, kMaxSize]
    /// logs an error and gives an empty (0 x 0) texture.
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA8, std::string name = {});

    int Width() const { return width_; }
    int Height() const { return height_; }
    TextureFormat Format() const { return format_; }
    int BytesPerPixel() const { return format_ == TextureFormat::RGBA8 ? 4 : 1; }
    bool IsEmpty() const { return width_ == 0 || height_ == 0; }

    /// Reallocates to a new size and format, every pixel transparent black. Returns false (with an
    /// error naming the texture) for a size outside [1, kMaxSize]; the texture is then unchanged.
    bool Reinitialize(int width, int height, TextureFormat format);

    /// Row-major bytes, bottom row first: Width() * Height() * BytesPerPixel() of them.
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    /// Writable bytes for bulk fills; call MarkChanged() afterwards so the backend re-uploads.
    std::vector<uint8_t>& EditPixels() { return pixels_; }
    void MarkChanged() { ++version_; }

    /// One pixel; coordinates outside the texture log an error and change nothing (read: clear).
    void SetPixel(int x, int y, const Color& c);
    Color GetPixel(int x, int y) const;
    void Fill(const Color& c);

    TextureFilter filter = TextureFilter::Bilinear;
    TextureWrap wrap = TextureWrap::Clamp;

    /// Bumped on every change of pixels or size; starts at 1.
    uint64_t Version() const { return version_; }

private:
    friend void RegisterRenderContent(TypeRegistry& registry);
    bool InBounds(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    int width_ = 0, height_ = 0;
    TextureFormat format_ = TextureFormat::RGBA8;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
    Color contentFill_ = Color::Clear();  // content may give the fill before the size
};

}  // namespace lh
