// The longhand program in a web browser: the same engine, game and content as the desktop
// program, with the canvas as its window, the browser's storage as its save folder and the
// browser's animation frames as its loop. Built instead of main.cpp by the web build.
#ifdef __EMSCRIPTEN__
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/loop/Engine.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/platform/WebPlatform.h"
#include "engine/core/Application.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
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
    // Files the browser gave back from earlier visits, counted before the store opens.
    int restoredFiles = 0;
    uint64_t syncedWrites = 0;

    bool Frame() {
        if (failed) return false;
        if (!engine) {
            // The store must see the saves of earlier visits: wait for the browser to read them.
            if (!lh::web::PersistentFolderReady()) return true;
            return Start();
        }
        if (!platform->RunFrame()) return false;
        ++frames;
        // The browser keeps the folder only once it is written back: after every flush that wrote.
        if (const uint64_t writes = engine->GetSaveSystem().Writes(); writes != syncedWrites) {
            syncedWrites = writes;
            lh::web::SyncPersistentFolder();
        }
        if (frames % 10 == 0) Publish();
        return true;
    }

    bool Start() {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(kSaveFolder, ec)) {
            (void)entry;
            ++restoredFiles;
        }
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
        if (!platform) return Fail(error.Error());
        lh::InstallGame(*engine);
        lh::LoadResult r;
        try {
            r = engine->Start("scenes/Game.json");
        } catch (const lh::ConfigurationError& e) {
            r = lh::LoadResult::Failure(e.what());
        }
        if (!r.IsOk()) return Fail(r.Error());
        std::printf("longhand: started at %dx%d pixels\n", width, height);
        return true;
    }

    bool Fail(const std::string& message) {
        std::fprintf(stderr, "longhand: %s\n", message.c_str());
        failed = true;
        return false;
    }

    // The centre of a shown control in page units (CSS pixels from the top-left), or -1, -1.
    void ControlAt(const char* name, double& x, double& y) const {
        x = y = -1;
        const lh::Entity* e = engine->GetWorld().FindEntity(name);
        const lh::RectTransform* rect = e && e->ActiveInHierarchy() ? e->GetRectTransform() : nullptr;
        if (!rect) return;
        lh::Vector3 c[4];
        rect->GetWorldCorners(c);
        const double ratio = lh::Screen::Width() > 0 ? lh::web::DevicePixelRatio() : 1.0;
        x = (c[0].x + c[2].x) * 0.5 / ratio;
        y = (lh::Screen::Height() - (c[0].y + c[2].y) * 0.5) / ratio;
    }

    // What a page or a browser test reads: where the game stands, where the hand's tip is and
    // where the start control shows.
    void Publish() const {
        lh::KeyValueStore& store = lh::KeyValueStore::Main();
        lh::Vector3 tip;
        if (lh::HandEnd* end = lh::HandEnd::GetInstance()) tip = end->GetTransform().Position();
        double playX, playY;
        ControlAt("PlayButton", playX, playY);
        char json[512];
        std::snprintf(json, sizeof json,
                      "{\"frames\":%lld,\"level\":%d,\"coins\":%d,\"started\":%s,\"succeed\":%s,\"losed\":%s,"
                      "\"tip\":[%.3f,%.3f,%.3f],\"play\":[%.1f,%.1f],\"restored\":%d}",
                      frames, store.GetInt("level"), store.GetInt("coins"),
                      lh::GameManager::IsGameStarted() ? "true" : "false",
                      lh::GameManager::IsGameSucceed() ? "true" : "false",
                      lh::GameManager::IsGameLosed() ? "true" : "false", tip.x, tip.y, tip.z, playX, playY, restoredFiles);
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
