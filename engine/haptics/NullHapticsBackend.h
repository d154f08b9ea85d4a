#pragma once
#include "engine/haptics/IHapticsBackend.h"

namespace lh {

/// A device without haptics: every request is dropped quietly.
class NullHapticsBackend final : public IHapticsBackend {
public:
    void Play(HapticPreset, std::span<const HapticPulse>) override {}
    void Vibrate() override {}
};

}  // namespace lh
