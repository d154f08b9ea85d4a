/*
 * Brings up the window, GL backend, sound and rumble, registers itself and the presenter with the
 * engine, and drives the frame loop. Each frame polls events into the engine's input queue,
 * applies a resize, steps the engine and then sleeps until the pacer's deadline. Window and
 * backend are required, while a missing sound device just logs a warning. Teardown detaches
 * everything from the engine and the global mixer and haptics before destroying it.
 */
#include "engine/platform/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/haptics/Haptics.h"
#include "engine/platform/PngFile.h"

namespace lh {

namespace {

double Now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

SdlPlatform::SdlPlatform(Engine& engine)
    : engine_(engine), events_([&engine](const InputEvent& e) { engine.GetInputPump().Queue(e); }) {}

std::unique_ptr<SdlPlatform> SdlPlatform::Open(Engine& engine, const PlatformSettings& settings,
                                               PlatformResult& error) {
    // Owned from the start, so an early return destroys whatever had been opened by then.
    std::unique_ptr<SdlPlatform> p(new SdlPlatform(engine));
    p->settings_ = settings;
    p->window_ = SdlWindow::Open(settings.window, error);
    if (!p->window_) return nullptr;
    SdlWindow* window = p->window_.get();
    // The swap callback holds a raw window pointer, so the window must outlive the backend.
    p->backend_ = GlRenderBackend::Create(
        window->IsGles(), [window] { window->SwapBuffers(); }, error);
    if (!p->backend_) return nullptr;
    Log::Info("Window: " + window->VideoDriver() + ", " + window->GlDescription());

    int ww = 0, wh = 0, dw = 0, dh = 0;
    window->WindowSize(ww, wh);
    window->DrawableSize(dw, dh);
    p->events_.SetWindowMetrics(ww, wh, dw, dh);
    p->ApplyDrawableSize(dw, dh);

    if (settings.audio) {
        // A separate result keeps a sound failure out of the caller's error, since opening still
        // succeeds.
        PlatformResult audioError;
        p->audio_ = SdlAudioDevice::Open({}, audioError);
        if (p->audio_) {
            AudioMixer::SetOutput(p->audio_.get());
            Log::Info("Audio: " + p->audio_->Driver() + ", " + std::to_string(p->audio_->SampleRate()) +
                      " Hz");
        } else {
            Log::Warning("No sound: " + audioError.Error());
        }
    }
    if (settings.haptics) {
        p->haptics_ = std::make_unique<SdlRumbleHaptics>();
        // The earlier backend is remembered so that the destructor can put it back.
        p->previousHaptics_ = Haptics::SetBackend(p->haptics_.get());
    }
    p->presenter_ = std::make_unique<FramePresenter>(*p->backend_);
    engine.AddSystem(p.get());
    engine.AddSystem(p->presenter_.get());
    return p;
}

SdlPlatform::~SdlPlatform() {
    if (presenter_) engine_.RemoveSystem(presenter_.get());
    engine_.RemoveSystem(this);
    // Cleared just if the mixer still points at this device; an output installed since then is
    // left alone. The haptics backend below gets the same check.
    if (audio_ && AudioMixer::Output() == audio_.get()) AudioMixer::SetOutput(nullptr);
    if (haptics_ && &Haptics::Backend() == haptics_.get()) Haptics::SetBackend(previousHaptics_);
    haptics_.reset();
    // The renderer's GL objects go before the context that holds them.
    presenter_.reset();
    backend_.reset();
    audio_.reset();
    window_.reset();
}

void SdlPlatform::ApplyDrawableSize(int width, int height) {
    // Keeps the last usable screen size when a dimension is zero or negative.
    if (width <= 0 || height <= 0) return;
    Screen::SetSize(width, height);
}

void SdlPlatform::PauseChanged(bool paused) {
    if (audio_) audio_->SetPaused(paused);
}

bool SdlPlatform::RunFrame() {
    const double start = Now();
    // A fixed delta bypasses the clock, so every step has the same length however long the frame
    // really took.
    float dt = settings_.fixedFrameDelta > 0 ? settings_.fixedFrameDelta : pacer_.BeginFrame(start);
    // The pacer's first call returns 0 but records the start time, so the second frame gets a
    // measured delta.
    if (firstFrame_ && settings_.fixedFrameDelta <= 0) dt = 1.0f / 60.0f;  // nothing measured yet
    firstFrame_ = false;

    events_.Poll();
    // Quitting ends the frame before the engine steps, and it is not counted in the statistics.
    if (events_.QuitRequested()) return false;
    int dw = 0, dh = 0;
    if (events_.TakeResize(dw, dh)) ApplyDrawableSize(dw, dh);
    engine_.Step(dt);

    // Taken before the sleep, so busy and slowest times cover work and not pacing.
    const double end = Now();
    ++stats_.frames;
    stats_.busySeconds += end - start;
    stats_.slowestFrameSeconds = std::max(stats_.slowestFrameSeconds, end - start);
    if (settings_.pace) {
        const double wait = pacer_.WaitAfterFrame(end, FrameRateTarget());
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    return true;
}

int SdlPlatform::FrameRateTarget() const {
    if (!settings_.pace) return 0;
    const int target = Application::TargetFrameRate();
    // With pacing on, an application target of zero or less means the default rate, not an
    // unlimited one.
    return target > 0 ? target : kDefaultFrameRate;
}

// A negative limit runs until quit and 0 runs nothing; the result counts completed frames.
int64_t SdlPlatform::Run(int64_t maxFrames) {
    int64_t n = 0;
    while ((maxFrames < 0 || n < maxFrames) && RunFrame()) ++n;
    return n;
}

PlatformResult SdlPlatform::WriteCapture(const std::string& path) const {
    if (!backend_->HasCapture()) return PlatformResult::Failure(path + ": no frame was captured");
    return WritePng(path, backend_->CaptureWidth(), backend_->CaptureHeight(), backend_->CapturedPixels());
}

}  // namespace lh
