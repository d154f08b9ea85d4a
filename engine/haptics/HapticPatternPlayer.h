#pragma once
// Steps a pulse pattern for a device that can only hold one steady rumble at a time (a game
// controller's motors): it says which rumble to start, and when, as a clock advances. The clock is
// the caller's, in milliseconds, so the schedule is the same under a real clock and a test's.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/haptics/HapticPattern.h"

namespace lh {

/// Start a rumble of `intensity` (0 to 1; 0 means stop) lasting `durationMs`, replacing any other.
struct RumbleCommand {
    float intensity = 0.0f;
    int durationMs = 0;

    bool operator==(const RumbleCommand&) const = default;
};

class HapticPatternPlayer {
public:
    /// Pulses kept from one pattern; the rest of a longer pattern is dropped with a warning.
    static constexpr int kMaxPulses = 16;

    /// Starts `pulses` at `nowMs`, replacing the pattern in progress, and returns the first command,
    /// to be issued at once. Pulses of no length are skipped and intensities are clamped to [0, 1].
    /// An empty pattern stops playback and returns nothing.
    std::optional<RumbleCommand> Start(std::span<const HapticPulse> pulses, uint64_t nowMs);
    /// The command to issue at `nowMs` when a new pulse has begun since the last command, else
    /// nothing. The command lasts only what is left of its pulse, so a late call does not stretch
    /// the pattern; a pulse that passed entirely between two calls is skipped.
    std::optional<RumbleCommand> Advance(uint64_t nowMs);
    /// A pattern is in progress at `nowMs`.
    bool IsPlaying(uint64_t nowMs) const { return count_ > 0 && nowMs < startMs_ + totalMs_; }
    void Stop() { count_ = 0; }

private:
    std::array<HapticPulse, kMaxPulses> pulses_{};
    int count_ = 0;
    int issued_ = -1;  // index of the pulse last commanded
    uint64_t startMs_ = 0;
    uint64_t totalMs_ = 0;
};

}  // namespace lh
