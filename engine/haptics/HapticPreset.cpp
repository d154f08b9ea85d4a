#include "engine/haptics/HapticPreset.h"

#include <array>

namespace lh {

namespace {
// Indexed by the enum's value; the order must follow the declaration in HapticPreset.h.
constexpr std::array<std::string_view, kHapticPresetCount> kNames = {
    "selection",     "success",      "warning",      "failure",     "light_impact",
    "medium_impact", "heavy_impact", "rigid_impact", "soft_impact",
};
}  // namespace

std::string_view HapticPresetName(HapticPreset preset) {
    auto i = static_cast<size_t>(preset);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

}  // namespace lh
