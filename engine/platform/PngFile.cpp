/*
 * Checks that the pixel buffer matches the image size, then has stb_image_write encode it to the
 * path.
 */
#include "engine/platform/PngFile.h"

#include <stb_image_write.h>

namespace lh {

PlatformResult WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // Widening before multiplying keeps large sizes from overflowing int; a 2x2 image needs
    // exactly 16 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return PlatformResult::Failure(path + ": " + std::to_string(rgba.size()) + " bytes do not make a " +
                                       std::to_string(width) + "x" + std::to_string(height) + " RGBA image");
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4))
        return PlatformResult::Failure(path + ": cannot write the PNG file");
    return {};
}

}  // namespace lh
