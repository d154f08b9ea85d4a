#pragma once
// What a device must offer to render haptics. Backends are used from the main thread only.
#include <span>

#include "engine/haptics/HapticPattern.h"
#include "engine/haptics/HapticPreset.h"

namespace lh {

class IHapticsBackend {
public:
    virtual ~IHapticsBackend() = default;

    /// Plays `preset`, whose portable rendering is `pulses` (valid only during the call: copy what
    /// must outlive it). A new pattern replaces one still playing. A device without haptics does
    /// nothing, without logging.
    virtual void Play(HapticPreset preset, std::span<const HapticPulse> pulses) = 0;
    /// The device's own default vibration (a plain buzz of its usual length), replacing any pattern.
    virtual void Vibrate() = 0;
    /// Called once per frame, for backends that step multi-pulse patterns themselves.
    virtual void Update() {}
};

}  // namespace lh
