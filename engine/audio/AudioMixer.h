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
#include "engine/core/ContextPart.h"

namespace lh {

/// The mix of one engine context.
struct AudioMixerState {
    IAudioOutput* output = nullptr;
    float masterVolume = 1;
    bool paused = false;
    double frameCarry = 0;
    std::vector<float> buffer;
    AudioLimiter limiter;
    std::vector<AudioSource*> sources;  // enabled ones, in the order they were enabled
};

/// The mix of the current engine context.
class AudioMixer {
public:
    /// Once per frame with the frame's unscaled delta (seconds), after the components' frame
    /// callbacks. Mixes first (from each source's position at the start of the frame), then
    /// advances. Allocates nothing once the mix buffer has grown to a frame's size.
    static void Update(float unscaledDelta);

    /// The output (not owned); nullptr mixes nothing.
    static void SetOutput(IAudioOutput* output);
    static IAudioOutput* Output() { return S().output; }
    /// Multiplies every source, in [0, 1].
    static float MasterVolume() { return S().masterVolume; }
    static void SetMasterVolume(float v);
    /// While paused (the application in the background) nothing advances or sounds.
    static bool IsPaused() { return S().paused; }
    static void SetPaused(bool paused) { S().paused = paused; }
    /// Back to what a new engine context starts with: full volume, not paused, no carried time or
    /// limiter gain. The output stays as the platform set it.
    static void ResetSettings();

    /// Every enabled source, in the order they were enabled.
    static const std::vector<AudioSource*>& Sources() { return List(); }
    static int PlayingCount();

private:
    friend class AudioSource;
    static std::vector<AudioSource*>& List() { return S().sources; }
    static AudioMixerState& S() { return ContextPart<AudioMixerState>::Get(); }
    static void Mix(int frames);
};

}  // namespace lh
