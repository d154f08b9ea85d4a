// The longhand program in a web browser: the same engine, game and content as the desktop
// program, with the canvas as its window, the browser's storage as its save folder and the
// browser's animation frames as its loop. Built instead of main.cpp by the web build.
#ifdef __EMSCRIPTEN__
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/loop/Engine.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/platform/WebPlatform.h"
#include "engine/scene/Transform.h"
#include "engine/store/KeyValueStore.h"
#include "framework/core/ConfigurationError.h"
#include "game/GameContent.h"
#include "game/flow/GameManager.h"
#include "game/hand/HandEnd.h"

namespace {

constexpr const char* kSaveFolder = "/longhand";
// Content is packed into the page's data file at this path (tools/web/build.sh).
constexpr const char* kContentFolder = "/content";

struct WebGame {
    std::unique_ptr<lh::Engine> engine;
    std::unique_ptr<lh::SdlPlatform> platform;
    bool failed = false;
    long long frames = 0;

    bool Frame() {
        if (failed) return false;
        if (!engine) {
            // The store must see the saves of earlier visits: wait for the browser to read them.
            if (!lh::web::PersistentFolderReady()) return true;
            return Start();
        }
        if (!platform->RunFrame()) return false;
        ++frames;
        lh::web::SyncPersistentFolderIfChanged(kSaveFolder);
        if (frames % 10 == 0) Publish();
        return true;
    }

    bool Start() {
        int width = 540, height = 960;
        lh::web::CanvasPixelSize(width, height);
        lh::EngineConfig config;
        config.saveDir = kSaveFolder;
        config.contentDir = kContentFolder;
        config.screenWidth = width;
        config.screenHeight = height;
        engine = std::make_unique<lh::Engine>(config);
        lh::PlatformSettings ps;
        ps.window.width = width;
        ps.window.height = height;
        ps.window.profile = lh::GlProfile::Es30;
        ps.pace = false;  // the browser paces the frames
        ps.window.vsync = false;
        ps.haptics = false;
        lh::PlatformResult error;
        platform = lh::SdlPlatform::Open(*engine, ps, error);
        if (!platform) return Fail(error.error);
        lh::InstallGame(*engine);
        lh::LoadResult r;
        try {
            r = engine->Start("scenes/Game.json");
        } catch (const lh::ConfigurationError& e) {
            r.error = e.what();
        }
        if (!r.ok()) return Fail(r.error);
        std::printf("longhand: started at %dx%d pixels\n", width, height);
        return true;
    }

    bool Fail(const std::string& message) {
        std::fprintf(stderr, "longhand: %s\n", message.c_str());
        failed = true;
        return false;
    }

    // What a page or a browser test reads: where the game stands and where the hand's tip is.
    void Publish() const {
        lh::KeyValueStore& store = lh::KeyValueStore::Main();
        lh::Vector3 tip;
        if (lh::HandEnd* end = lh::HandEnd::GetInstance()) tip = end->GetTransform().Position();
        char json[512];
        std::snprintf(json, sizeof json,
                      "{\"frames\":%lld,\"level\":%d,\"coins\":%d,\"started\":%s,\"succeed\":%s,\"losed\":%s,"
                      "\"tip\":[%.3f,%.3f,%.3f]}",
                      frames, store.GetInt("level"), store.GetInt("coins"),
                      lh::GameManager::IsGameStarted() ? "true" : "false",
                      lh::GameManager::IsGameSucceed() ? "true" : "false",
                      lh::GameManager::IsGameLosed() ? "true" : "false", tip.x, tip.y, tip.z);
        lh::web::PublishState(json);
    }
};

}  // namespace

int main() {
    static WebGame game;
    lh::web::MountPersistentFolder(kSaveFolder);
    lh::web::RunMainLoop([] { return game.Frame(); });
    return 0;
}
#endif
