#pragma once
// Haptics on the desktop: the rumble motors of the first connected game controller. Without a
// controller (or without rumble, or when SDL's controller support cannot start) every request is
// dropped quietly. A controller plugged in later is picked up at the next request.
#include <cstdint>

#include "engine/haptics/HapticPatternPlayer.h"
#include "engine/haptics/IHapticsBackend.h"

struct _SDL_GameController;  // NOLINT(bugprone-reserved-identifier): SDL's own type, kept out of this header

namespace lh {

class SdlRumbleHaptics final : public IHapticsBackend {
public:
    /// Milliseconds from some fixed point; tests pass their own to step patterns without waiting.
    using ClockMs = uint64_t (*)();
    /// Length of the plain device vibration, in milliseconds.
    static constexpr int kVibrateMs = 400;

    /// Starts SDL's game-controller support (SDL counts the starts, so the rest of the platform may
    /// use it too) and opens the first controller when there is one. `clock` defaults to SDL's.
    explicit SdlRumbleHaptics(ClockMs clock = nullptr);
    ~SdlRumbleHaptics() override;
    SdlRumbleHaptics(const SdlRumbleHaptics&) = delete;
    SdlRumbleHaptics& operator=(const SdlRumbleHaptics&) = delete;

    void Play(HapticPreset preset, std::span<const HapticPulse> pulses) override;
    void Vibrate() override;
    /// Starts the next pulse of the pattern in progress and stops the motors when it is over.
    void Update() override;

    /// A controller is open (it may still lack rumble motors).
    bool HasController() const { return controller_ != nullptr; }

private:
    bool EnsureController();
    void Rumble(float intensity, int durationMs, uint64_t nowMs);
    uint64_t Now() const;

    ClockMs clock_;
    bool sdlReady_ = false;
    _SDL_GameController* controller_ = nullptr;
    HapticPatternPlayer player_;
    bool rumbling_ = false;
    uint64_t rumbleEndMs_ = 0;
};

}  // namespace lh
