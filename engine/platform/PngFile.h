#pragma once
// Writes PNG images of 8-bit RGBA pixels, top row first (the order image files use).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/PlatformResult.h"

namespace lh {

/// Writes `rgba` (width * height * 4 bytes) to `path`. A size that does not match the byte count,
/// or a file that cannot be written, fails with a message naming the path.
PlatformResult WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace lh
