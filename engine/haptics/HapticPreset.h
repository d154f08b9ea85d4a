#pragma once
// The fixed set of haptic feedback kinds the game asks for by meaning. Each has a portable pulse
// pattern (HapticPattern.h); a backend with native feedback kinds may render them its own way.
#include <cstdint>
#include <string_view>

namespace lh {

enum class HapticPreset : uint8_t {
    Selection,     ///< a faint tick, for moving through choices
    Success,       ///< a task done: a light tap, then a firm one
    Warning,       ///< something needs attention: a firm tap, then a lighter one
    Failure,       ///< a task failed: three taps, the last the strongest
    LightImpact,   ///< a small object touching
    MediumImpact,  ///< a moderate collision
    HeavyImpact,   ///< a big collision
    RigidImpact,   ///< a hard, short knock (hard surfaces, quick bursts)
    SoftImpact,    ///< a dull, longer bump (soft surfaces)
    Count          ///< number of presets; not a preset
};

inline constexpr int kHapticPresetCount = static_cast<int>(HapticPreset::Count);

/// A lower-case name for logs and recordings ("success", "rigid_impact"); empty for Count and
/// out-of-range values.
std::string_view HapticPresetName(HapticPreset preset);

}  // namespace lh
