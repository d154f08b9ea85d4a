// The longhand executable: parses the command line, starts the engine and runs frames.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/loop/Engine.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    lh::app::ParseResult parsed = lh::app::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "longhand: %s\n", parsed.error.c_str());
        return 2;
    }
    const lh::app::Options& o = parsed.options;
    if (o.help) {
        std::fputs(lh::app::UsageText().c_str(), stdout);
        return 0;
    }

    lh::EngineConfig config;
    config.headless = true;  // the windowed backend plugs in here once it exists
    config.seed = o.seed;
    config.saveDir = o.saveDir;
    config.contentDir = o.contentDir;
    config.screenWidth = o.screenWidth;
    config.screenHeight = o.screenHeight;
    lh::ScriptedInputSource script;
    if (!o.inputScript.empty()) {
        if (auto loaded = script.LoadFile(o.inputScript); !loaded) {
            std::fprintf(stderr, "longhand: %s\n", loaded.Error().c_str());
            return 2;
        }
    }
    lh::InputRecorder recorder;
    if (!o.recordInput.empty()) {
        if (auto opened = recorder.Open(o.recordInput); !opened) {
            std::fprintf(stderr, "longhand: %s\n", opened.Error().c_str());
            return 2;
        }
    }
    lh::Engine engine(config);
    if (!o.inputScript.empty()) engine.GetInputPump().SetScript(&script);
    if (!o.recordInput.empty()) engine.GetInputPump().SetRecorder(&recorder);
    auto started = std::chrono::steady_clock::now();
    lh::LoadResult r = engine.Start(o.scene);
    if (!r.ok()) {
        std::fprintf(stderr, "longhand: %s\n", r.error.c_str());
        return 1;
    }
    int frames = o.frames >= 0 ? o.frames : 600;
    engine.StepFrames(frames);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("longhand: %d frames, %zu objects, %.3f s\n", frames, engine.GetWorld().EntityCount(), seconds);
    engine.Shutdown();
    return 0;
}
