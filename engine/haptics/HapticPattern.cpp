#include "engine/haptics/HapticPattern.h"

#include <array>

namespace lh {

namespace {

// Impacts are single pulses told apart by strength and length; the outcomes have a rhythm that
// reads without looking: success rises, failure repeats and ends hard.
constexpr HapticPulse kSelection[] = {{10, 0.3f}};
constexpr HapticPulse kSuccess[] = {{25, 0.5f}, {70, 0.0f}, {40, 1.0f}};
constexpr HapticPulse kWarning[] = {{40, 0.9f}, {90, 0.0f}, {30, 0.5f}};
constexpr HapticPulse kFailure[] = {{35, 0.7f}, {55, 0.0f}, {35, 0.7f}, {55, 0.0f}, {60, 1.0f}};
constexpr HapticPulse kLightImpact[] = {{15, 0.35f}};
constexpr HapticPulse kMediumImpact[] = {{20, 0.6f}};
constexpr HapticPulse kHeavyImpact[] = {{30, 1.0f}};
constexpr HapticPulse kRigidImpact[] = {{12, 0.9f}};
constexpr HapticPulse kSoftImpact[] = {{45, 0.4f}};

// Indexed by the enum's value; the order must follow the declaration in HapticPreset.h.
constexpr std::array<std::span<const HapticPulse>, kHapticPresetCount> kPatterns = {
    kSelection,    kSuccess,     kWarning,     kFailure,    kLightImpact,
    kMediumImpact, kHeavyImpact, kRigidImpact, kSoftImpact,
};

}  // namespace

std::span<const HapticPulse> HapticPatternFor(HapticPreset preset) {
    auto i = static_cast<size_t>(preset);
    return i < kPatterns.size() ? kPatterns[i] : std::span<const HapticPulse>{};
}

}  // namespace lh
