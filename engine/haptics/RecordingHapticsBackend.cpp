/*
 * Appends each haptic request to one list in call order. The counts are found by scanning that
 * list, so they cover the requests since the last Clear.
 */
#include "engine/haptics/RecordingHapticsBackend.h"

#include <algorithm>

namespace lh {

void RecordingHapticsBackend::Play(HapticPreset preset, std::span<const HapticPulse> pulses) {
    // The span does not own its pulses, so they are copied to keep the request readable after the
    // caller's buffer is gone.
    requests_.push_back(Request{Request::Kind::Pattern, preset, {pulses.begin(), pulses.end()}});
}

void RecordingHapticsBackend::Vibrate() {
    requests_.push_back(Request{Request::Kind::Vibrate, HapticPreset::Count, {}});
}

int RecordingHapticsBackend::PlayCount(HapticPreset preset) const {
    return static_cast<int>(std::count_if(requests_.begin(), requests_.end(), [preset](const Request& r) {
        return r.kind == Request::Kind::Pattern && r.preset == preset;
    }));
}

int RecordingHapticsBackend::VibrateCount() const {
    return static_cast<int>(std::count_if(requests_.begin(), requests_.end(),
                                          [](const Request& r) { return r.kind == Request::Kind::Vibrate; }));
}

}  // namespace lh
