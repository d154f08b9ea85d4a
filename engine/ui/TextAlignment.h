#pragma once
#include <cstdint>

namespace lh {

/// Where a block of text sits in its rectangle: vertical placement × horizontal alignment of
/// each line.
enum class TextAlignment : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// 0 = left, 1 = center, 2 = right.
constexpr int HorizontalPart(TextAlignment a) { return int(a) % 3; }
/// 0 = upper, 1 = middle, 2 = lower.
constexpr int VerticalPart(TextAlignment a) { return int(a) / 3; }

}  // namespace lh
