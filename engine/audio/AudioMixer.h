#pragma once
// The per-frame audio step: advances every playing source with the frame clock and, when an
// output is attached, mixes what the sources play during the frame and hands it over. Without an
// output (headless) only the playback positions move, which is enough for anything that waits for
// a clip to end. The mix passes through a peak limiter (AudioLimiter), so any number of sources
// at once stays inside the sample range without clipping.
#include <vector>

#include "engine/audio/AudioLimiter.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/IAudioOutput.h"

namespace lh {

class AudioMixer {
public:
    /// Once per frame with the frame's unscaled delta (seconds), after the components' frame
    /// callbacks. Mixes first (from each source's position at the start of the frame), then
    /// advances. Allocates nothing once the mix buffer has grown to a frame's size.
    static void Update(float unscaledDelta);

    /// The output (not owned); nullptr mixes nothing.
    static void SetOutput(IAudioOutput* output);
    static IAudioOutput* Output() { return output_; }
    /// Multiplies every source, in [0, 1].
    static float MasterVolume() { return masterVolume_; }
    static void SetMasterVolume(float v);
    /// While paused (the application in the background) nothing advances or sounds.
    static bool IsPaused() { return paused_; }
    static void SetPaused(bool paused) { paused_ = paused; }
    /// Back to what a new engine starts with: full volume, not paused, no carried time or limiter
    /// gain. The output stays as the platform set it. Only the engine's destruction calls this,
    /// so that the next engine in the process does not inherit the last one's mix.
    static void ResetSettings();

    /// Every enabled source, in the order they were enabled.
    static const std::vector<AudioSource*>& Sources() { return List(); }
    static int PlayingCount();

private:
    friend class AudioSource;
    static std::vector<AudioSource*>& List();
    static void Mix(int frames);

    static inline IAudioOutput* output_ = nullptr;
    static inline float masterVolume_ = 1;
    static inline bool paused_ = false;
    static inline double frameCarry_ = 0;
    static inline std::vector<float> buffer_;
    static inline AudioLimiter limiter_;
};

}  // namespace lh
