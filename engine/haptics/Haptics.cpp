/*
 * Routes haptic requests to the installed backend, or to a shared quiet one when none is set.
 * Presets are turned into pulses here, so backends receive both forms.
 */
#include "engine/haptics/Haptics.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/haptics/NullHapticsBackend.h"

namespace lh {

namespace {
// Built on first use and kept for the rest of the process.
NullHapticsBackend& Null() {
    static NullHapticsBackend backend;
    return backend;
}
}  // namespace

IHapticsBackend* Haptics::SetBackend(IHapticsBackend* backend) {
    IHapticsBackend* old = Installed();
    Installed() = backend;
    return old;
}

IHapticsBackend& Haptics::Backend() {
    IHapticsBackend* b = Installed();
    return b ? *b : Null();
}

void Haptics::PlayPreset(HapticPreset preset) {
    std::span<const HapticPulse> pulses = HapticPatternFor(preset);
    // An empty pattern marks an invalid preset, so every real preset needs at least one pulse.
    if (pulses.empty()) {
        Log::Error("Haptics::PlayPreset: " + std::to_string(static_cast<int>(preset)) +
                   " is not a haptic preset");
        return;
    }
    Backend().Play(preset, pulses);
}

void Haptics::Vibrate() { Backend().Vibrate(); }

void Haptics::Update() { Backend().Update(); }

}  // namespace lh
