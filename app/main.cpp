// The longhand executable: parses the command line, starts the engine and runs frames, headless
// (no window, no GPU) or in a window (SDL2 + OpenGL, or SDL's offscreen surface without a display).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Sandbox.h"
#include "app/StaffSweep.h"
#include "app/UiTestCanvas.h"
#include "engine/core/Application.h"
#include "engine/loop/Engine.h"
#include "engine/platform/SdlPlatform.h"
#include "framework/core/AutoLoader.h"
#include "game/GameContent.h"
#include "framework/core/ConfigurationError.h"

namespace {

int Fail(const std::string& message, int code) {
    std::fprintf(stderr, "longhand: %s\n", message.c_str());
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    lh::app::ParseResult parsed = lh::app::ParseCommandLine(args);
    if (!parsed.error.empty()) return Fail(parsed.error, 2);
    const lh::app::Options& o = parsed.options;
    if (o.help) {
        std::fputs(lh::app::UsageText().c_str(), stdout);
        return 0;
    }

    // A window (or the offscreen surface) is made unless the run is headless without a picture:
    // --headless alone never touches OpenGL.
    const bool screenshot = !o.screenshot.empty();
    const bool windowed = !o.headless || screenshot;
    // A headless picture is drawn offscreen whatever display there is.
    if (o.headless && screenshot) setenv("SDL_VIDEODRIVER", "offscreen", 0);

    lh::EngineConfig config;
    config.headless = o.headless;
    config.seed = o.seed;
    config.saveDir = o.saveDir;
    config.contentDir = o.contentDir;
    config.screenWidth = windowed && !o.headless ? o.windowWidth : o.screenWidth;
    config.screenHeight = windowed && !o.headless ? o.windowHeight : o.screenHeight;
    lh::ScriptedInputSource script;
    if (!o.inputScript.empty()) {
        if (auto loaded = script.LoadFile(o.inputScript); !loaded) return Fail(loaded.Error(), 2);
    }
    lh::InputRecorder recorder;
    if (!o.recordInput.empty()) {
        if (auto opened = recorder.Open(o.recordInput); !opened) return Fail(opened.Error(), 2);
    }
    lh::Engine engine(config);
    if (!o.inputScript.empty()) engine.GetInputPump().SetScript(&script);
    if (!o.recordInput.empty()) engine.GetInputPump().SetRecorder(&recorder);

    std::unique_ptr<lh::SdlPlatform> platform;
    if (windowed) {
        lh::PlatformSettings ps;
        ps.window.width = config.screenWidth;
        ps.window.height = config.screenHeight;
        // A picture is made from fixed frame steps so that frame N is the same on every run.
        ps.audio = !screenshot;
        ps.fixedFrameDelta = screenshot ? 1.0f / 60.0f : 0.0f;
        ps.pace = !screenshot && !o.unpaced;
        ps.window.vsync = ps.pace;
        lh::PlatformResult error;
        platform = lh::SdlPlatform::Open(engine, ps, error);
        if (!platform) return Fail(error.error, 1);
    }

    // The framework's and the game's content types and start-up loaders come before the first scene.
    lh::InstallGame(engine);
    auto started = std::chrono::steady_clock::now();
    const bool builtInScene = o.sandbox || o.uiTest;
    lh::LoadResult r;
    try {
        r = engine.Start(builtInScene ? std::string() : o.scene);
    } catch (const lh::ConfigurationError& e) {
        r.error = e.what();
    }
    if (!r.ok()) return Fail(r.error, 1);
    std::unique_ptr<lh::app::Sandbox> sandbox;
    if (o.sandbox) sandbox = std::make_unique<lh::app::Sandbox>(engine);
    if (o.uiTest) lh::app::BuildUiTestCanvas();
    std::unique_ptr<lh::app::StaffSweep> sweep;
    if (o.sweepStaff) sweep = std::make_unique<lh::app::StaffSweep>(engine);

    int64_t frames = 0;
    if (platform) {
        // A picture is taken of the last frame run: --frames N (default 1).
        int64_t wanted = o.frames >= 0 ? o.frames : (screenshot ? 1 : -1);
        if (screenshot && wanted < 1) wanted = 1;
        if (screenshot) {
            frames = platform->Run(wanted - 1);
            platform->CaptureNextFrame();
            frames += platform->Run(1);
            if (frames == wanted) {
                if (lh::PlatformResult w = platform->WriteCapture(o.screenshot); !w) return Fail(w.error, 1);
            }
        } else {
            frames = platform->Run(wanted);
        }
    } else if (sweep) {
        const int64_t limit = o.frames >= 0 ? o.frames : 60 * 120;
        while (frames < limit && !sweep->Done()) {
            engine.StepFrames(1);
            ++frames;
        }
    } else {
        frames = o.frames >= 0 ? o.frames : 600;
        engine.StepFrames(static_cast<int>(frames));
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("longhand: %lld frames, %zu objects, %.3f s\n", static_cast<long long>(frames),
                engine.GetWorld().EntityCount(), seconds);
    if (platform) {
        const lh::FrameStats& s = platform->Stats();
        std::printf("longhand: %dx%d pixels, %.1f frames per second of work (slowest frame %.1f ms)\n",
                    platform->Renderer().CaptureWidth() > 0 ? platform->Renderer().CaptureWidth()
                                                            : lh::Screen::Width(),
                    platform->Renderer().CaptureHeight() > 0 ? platform->Renderer().CaptureHeight()
                                                             : lh::Screen::Height(),
                    s.BusyFramesPerSecond(), s.slowestFrameSeconds * 1000.0);
    }
    if (screenshot && platform) std::printf("longhand: wrote %s\n", o.screenshot.c_str());
    if (sandbox) std::fputs(sandbox->Summary().c_str(), stdout);
    const bool sweepFailed = sweep && !sweep->Succeeded();
    if (sweep) std::fputs(sweep->Summary().c_str(), stdout);
    sweep.reset();
    sandbox.reset();
    engine.Shutdown();
    platform.reset();
    return sweepFailed ? 1 : 0;
}
