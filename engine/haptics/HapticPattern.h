#pragma once
// Portable renderings of the haptic presets as lists of pulses.
#include <span>

#include "engine/haptics/HapticPreset.h"

namespace lh {

/// One step of a pattern: hold `intensity` for `durationMs`. An intensity of 0 is a pause.
struct HapticPulse {
    int durationMs = 0;      ///< milliseconds, > 0
    float intensity = 0.0f;  ///< 0 (off) to 1 (full strength)

    bool operator==(const HapticPulse&) const = default;
};

/// The pulses of `preset`, played back to back. Static data: the span stays valid for the whole
/// process. Empty for Count and out-of-range values.
std::span<const HapticPulse> HapticPatternFor(HapticPreset preset);

}  // namespace lh
