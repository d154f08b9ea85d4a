#pragma once
// A backend that keeps every request, for tests: install it with Haptics::SetBackend and read what
// the code under test asked for.
#include <vector>

#include "engine/haptics/IHapticsBackend.h"

namespace lh {

class RecordingHapticsBackend final : public IHapticsBackend {
public:
    struct Request {
        enum class Kind { Pattern, Vibrate };
        Kind kind = Kind::Pattern;
        HapticPreset preset = HapticPreset::Count;  ///< Count for Vibrate
        std::vector<HapticPulse> pulses;            ///< a copy of what Play received; empty for Vibrate
    };

    void Play(HapticPreset preset, std::span<const HapticPulse> pulses) override;
    void Vibrate() override;
    void Update() override { ++updates_; }

    /// Every Play and Vibrate, oldest first.
    const std::vector<Request>& Requests() const { return requests_; }
    /// How many times `preset` was played.
    int PlayCount(HapticPreset preset) const;
    int VibrateCount() const;
    int UpdateCount() const { return updates_; }
    void Clear() {
        requests_.clear();
        updates_ = 0;
    }

private:
    std::vector<Request> requests_;
    int updates_ = 0;
};

}  // namespace lh
