#pragma once
// The process-wide entry point for haptic feedback. Game code decides whether feedback is wanted
// (the player's switch lives there); this facade only routes requests to the installed backend.
// Main thread only.
#include "engine/haptics/HapticPreset.h"
#include "engine/haptics/IHapticsBackend.h"

namespace lh {

class Haptics {
public:
    /// Installs `backend` (not owned: it must stay alive until it is replaced, or until nullptr is
    /// set). nullptr installs the quiet null backend, which is also the start-up state. Returns the
    /// backend set before, nullptr when that was the null backend.
    static IHapticsBackend* SetBackend(IHapticsBackend* backend);
    /// The backend in use; never null.
    static IHapticsBackend& Backend();

    /// Plays the preset's pattern. A value outside the enum logs an error and plays nothing.
    static void PlayPreset(HapticPreset preset);
    /// The device's plain default vibration.
    static void Vibrate();
    /// Steps patterns on backends that time them themselves; the engine calls it once per frame.
    static void Update();

private:
    // Process-wide, not a part of the engine context: the backend is the device the platform
    // installs for the process, and stays while engines come and go.
    static inline IHapticsBackend* backend_ = nullptr;
    static IHapticsBackend*& Installed() { return backend_; }
};

}  // namespace lh
