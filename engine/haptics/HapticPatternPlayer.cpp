/*
 * Copies a pattern into a fixed buffer, then maps elapsed time to a pulse on each call. Start
 * resets the progress and lets Advance choose the first command, so both share one timing path.
 */
#include "engine/haptics/HapticPatternPlayer.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace lh {

std::optional<RumbleCommand> HapticPatternPlayer::Start(std::span<const HapticPulse> pulses, uint64_t nowMs) {
    count_ = 0;
    totalMs_ = 0;
    for (const HapticPulse& p : pulses) {
        // Skipped before the capacity check, so empty pulses use no slot.
        if (p.durationMs <= 0) continue;
        if (count_ == kMaxPulses) {
            Log::Warning("HapticPatternPlayer: a pattern of more than " + std::to_string(kMaxPulses) +
                         " pulses was cut short");
            break;
        }
        pulses_[static_cast<size_t>(count_++)] =
            HapticPulse{p.durationMs, std::clamp(p.intensity, 0.0f, 1.0f)};
        totalMs_ += static_cast<uint64_t>(p.durationMs);
    }
    startMs_ = nowMs;
    // Below every index, so the first pulse counts as new.
    issued_ = -1;
    return Advance(nowMs);
}

std::optional<RumbleCommand> HapticPatternPlayer::Advance(uint64_t nowMs) {
    if (count_ == 0) return std::nullopt;
    // A clock read before the start (another clock source, a wrap) counts as the start.
    const uint64_t elapsed = nowMs > startMs_ ? nowMs - startMs_ : 0;
    if (elapsed >= totalMs_) {
        count_ = 0;
        return std::nullopt;
    }
    uint64_t pulseEnd = 0;
    int current = 0;
    for (; current < count_; ++current) {
        pulseEnd += static_cast<uint64_t>(pulses_[static_cast<size_t>(current)].durationMs);
        if (elapsed < pulseEnd) break;
    }
    if (current <= issued_) return std::nullopt;
    issued_ = current;
    // For pulses of 25, 70 and 40 ms, a call at 30 ms picks the second, which ends at 95, and
    // returns 65 ms.
    return RumbleCommand{pulses_[static_cast<size_t>(current)].intensity,
                         static_cast<int>(pulseEnd - elapsed)};
}

}  // namespace lh
