// The longhand executable: parses the command line, starts the engine and runs frames, headless
// (no window, no GPU) or in a window (SDL2 + OpenGL, or SDL's offscreen surface without a display).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/Autoplay.h"
#include "app/ContentCheck.h"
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
#include "engine/store/KeyValueStore.h"
#include "engine/scene/WorldStateHash.h"

namespace {

int Fail(const std::string& message, int code) {
    std::fprintf(stderr, "longhand: %s\n", message.c_str());
    return code;
}

// A picture that cannot be written is a bad value, found before any frame runs: the folder must
// exist and take new files, and a file already there must be a writable regular file.
std::string CheckWritable(const std::string& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path path(file);
    fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (!fs::is_directory(dir, ec)) return "--screenshot: no folder \"" + dir.string() + "\" for " + file;
    if (fs::exists(path, ec)) {
        if (!fs::is_regular_file(path, ec)) return "--screenshot: " + file + " is not a regular file";
        if (::access(file.c_str(), W_OK) != 0) return "--screenshot: " + file + " cannot be written";
    } else if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        return "--screenshot: the folder \"" + dir.string() + "\" does not take new files";
    }
    return {};
}

// The checker's scenes save into a scratch folder of their own, removed afterwards, so that a
// check never touches the player's saves.
int RunContentCheck(const std::string& contentDir) {
    std::string scratch = (std::filesystem::temp_directory_path() / "longhand-check-XXXXXX").string();
    if (!::mkdtemp(scratch.data())) return Fail("--check-content: cannot make a scratch save folder", 1);
    lh::app::ContentCheckReport report = lh::app::CheckContent(contentDir, scratch);
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    for (const std::string& p : report.problems) std::fprintf(stderr, "longhand: content: %s\n", p.c_str());
    std::printf("longhand: checked %d content files, %d scenes, %d levels: %zu problem%s\n", report.files,
                report.scenes, report.levels, report.problems.size(), report.problems.size() == 1 ? "" : "s");
    return report.ok() ? 0 : 1;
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
    // Bad values are found before anything starts (exit 2, as for the options themselves).
    if (o.saveDir.empty() && lh::Application::DefaultSaveDirectory().empty())
        return Fail("no save folder: neither XDG_DATA_HOME nor HOME is set; give one with --save-dir DIR", 2);
    if (!o.contentDir.empty() && !std::filesystem::is_directory(o.contentDir))
        return Fail("--content: no content folder \"" + o.contentDir + "\"", 2);
    if (!o.screenshot.empty())
        if (std::string bad = CheckWritable(o.screenshot); !bad.empty()) return Fail(bad, 2);
    if (o.checkContent) return RunContentCheck(o.contentDir);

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
    if (!o.sandbox && !o.uiTest) {
        const std::string scenePath = engine.ResolveScenePath(o.scene);
        if (std::error_code ec; !std::filesystem::is_regular_file(scenePath, ec) || !std::ifstream(scenePath))
            return Fail("--scene: cannot read the scene file " + scenePath, 2);
    }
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
    // --level N picks the level as the developer panel does: stored before the first reset.
    if (o.level > 0)
        engine.AddStartupHook([level = o.level] {
            lh::KeyValueStore::Main().SetInt("level", level - 1);
            return lh::LoadResult{};
        });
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
    std::unique_ptr<lh::app::Autoplay> autoplay;
    if (o.autoplay)
        autoplay = std::make_unique<lh::app::Autoplay>(
            engine, lh::app::AutoplaySettings{o.seed, o.attempts, o.autoplayBuys});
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
    } else if (autoplay) {
        // Ten simulated minutes unless told otherwise: enough for several attempts.
        const int64_t limit = o.frames >= 0 ? o.frames : 60 * 600;
        while (frames < limit && !autoplay->Done()) {
            engine.StepFrames(1);
            ++frames;
        }
    } else if (sweep) {
        const int64_t limit = o.frames >= 0 ? o.frames : 60 * 120;
        while (frames < limit && !sweep->Done()) {
            engine.StepFrames(1);
            ++frames;
        }
    } else {
        // A recording replays with its own frame lengths (and runs to its last frame by default).
        const bool timed = !script.Frames().empty();
        frames = o.frames >= 0 ? o.frames : (timed ? script.LastFrame() : 600);
        for (int64_t i = 0; i < frames; ++i) engine.Step(engine.GetInputPump().NextFrameDelta(1.0f / 60.0f));
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("longhand: %lld frames, %zu objects, %.3f s\n", static_cast<long long>(frames),
                engine.GetWorld().EntityCount(), seconds);
    // A replay of a recording ends in the same state as the recorded run: the same hash.
    std::printf("longhand: world state %016llx after %lld frames\n",
                static_cast<unsigned long long>(lh::WorldStateHash(engine.GetWorld())),
                static_cast<long long>(engine.FrameCount()));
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
    if (autoplay) {
        std::fputs(autoplay->Summary().c_str(), stdout);
        if (!o.report.empty()) {
            std::ofstream out(o.report, std::ios::binary | std::ios::trunc);
            out << autoplay->ReportJson();
            if (!out) return Fail("cannot write the report to " + o.report, 1);
        }
    }
    autoplay.reset();
    sweep.reset();
    sandbox.reset();
    engine.Shutdown();
    platform.reset();
    return sweepFailed ? 1 : 0;
}
