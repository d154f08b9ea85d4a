#pragma once
// Where the mixer sends the sound it mixes: the audio device (with the window backend), or a
// recorder in tests. Called on the main thread once per frame with that frame's samples.
namespace lh {

class IAudioOutput {
public:
    virtual ~IAudioOutput() = default;
    /// Sample frames per second the output wants (for example 48000).
    virtual int SampleRate() const = 0;
    /// Interleaved channels per frame (1 or 2).
    virtual int Channels() const = 0;
    /// `frames` frames of interleaved samples in [-1, 1]; the buffer is valid during the call only.
    virtual void Submit(const float* interleaved, int frames) = 0;
};

}  // namespace lh
