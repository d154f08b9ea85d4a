#pragma once
// The windowed run of the engine on SDL2: the window and its OpenGL context, the event pump feeding
// the engine's input, the GL renderer presenting every frame, the audio device under the mixer, and
// the frame loop paced to Application::TargetFrameRate() (60 when the game sets none, as a phone
// runs: the offscreen driver and some displays ignore vsync, and the loop would otherwise spin),
// and the rumble of a game controller as the haptics backend.
//
// Each RunFrame: read the platform's events (into the engine's input queue, with window
// coordinates), step the engine by the time since the last frame (or a fixed delta), during
// which the render phase draws and presents, then wait for the next frame slot.
//
// Make the Engine first; open the platform before Engine::Start so that the scene's start-up
// already sees the real screen size. The platform registers its systems with the engine and takes
// them out again when destroyed. Main thread only; one per process.
#include <memory>
#include <string>

#include "engine/loop/Engine.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/FramePresenter.h"
#include "engine/platform/SdlAudioDevice.h"
#include "engine/platform/SdlEventPump.h"
#include "engine/platform/SdlRumbleHaptics.h"
#include "engine/platform/SdlWindow.h"
#include "engine/platform/gl/GlRenderBackend.h"

namespace lh {

struct PlatformSettings {
    WindowSettings window;
    /// Open the sound device (a run that fails to open one carries on silently).
    bool audio = true;
    /// Step each frame by exactly this many seconds instead of the measured time; 0 measures.
    /// Screenshots use 1/60 so that the picture after N frames is the same on every run.
    float fixedFrameDelta = 0;
    /// Wait for the target frame rate between frames.
    bool pace = true;
    /// Install a game controller's rumble as the haptics backend while the platform is open.
    bool haptics = true;
};

/// What the loop measured, for the log and for performance figures.
struct FrameStats {
    int64_t frames = 0;
    /// Seconds spent in frames (events, update, draw, present), waiting for the next slot excluded.
    double busySeconds = 0;
    double slowestFrameSeconds = 0;
    /// Frames per second the work alone would allow.
    double BusyFramesPerSecond() const {
        return busySeconds > 0 ? static_cast<double>(frames) / busySeconds : 0;
    }
};

class SdlPlatform final : public EngineSystem {
public:
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    /// Opens the window, the renderer and (when asked) the audio device for `engine`, which must
    /// outlive the platform. On failure returns nullptr with the reason.
    static std::unique_ptr<SdlPlatform> Open(Engine& engine, const PlatformSettings& settings,
                                             PlatformResult& error);

    /// One frame; false once the window was closed or the application asked to quit (the frame is
    /// then not run).
    bool RunFrame();
    /// Frames until quit, or until `maxFrames` have run (negative: no limit). Returns the number run.
    int64_t Run(int64_t maxFrames);

    /// The frame rendered by the next RunFrame is kept for WriteCapture.
    void CaptureNextFrame() { backend_->CaptureNextFrame(); }
    /// Writes the captured frame as a PNG; fails when nothing was captured or the file cannot be written.
    PlatformResult WriteCapture(const std::string& path) const;

    SdlWindow& Window() { return *window_; }
    GlRenderBackend& Renderer() { return *backend_; }
    FramePresenter& Presenter() { return *presenter_; }
    /// Null when no device opened.
    SdlAudioDevice* Audio() { return audio_.get(); }
    const FrameStats& Stats() const { return stats_; }
    /// Frames per second the loop waits for: Application::TargetFrameRate(), or
    /// kDefaultFrameRate while that is not positive; 0 when the platform does not pace.
    int FrameRateTarget() const;
    static constexpr int kDefaultFrameRate = 60;

    void PauseChanged(bool paused) override;

private:
    explicit SdlPlatform(Engine& engine);
    void ApplyDrawableSize(int width, int height);

    Engine& engine_;
    PlatformSettings settings_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<GlRenderBackend> backend_;
    std::unique_ptr<FramePresenter> presenter_;
    std::unique_ptr<SdlAudioDevice> audio_;
    std::unique_ptr<SdlRumbleHaptics> haptics_;
    IHapticsBackend* previousHaptics_ = nullptr;
    SdlEventPump events_;
    FramePacer pacer_;
    FrameStats stats_;
    bool firstFrame_ = true;
};

}  // namespace lh
