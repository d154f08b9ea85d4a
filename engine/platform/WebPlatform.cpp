/*
 * Wraps the Emscripten calls the game needs in plain C++ functions, with simple fallbacks
 * elsewhere. Saves are mounted first and read back asynchronously, so the caller polls
 * PersistentFolderReady before opening them and calls SyncPersistentFolder after writing. The
 * flags that order this work live on the page's Module object, not in C++.
 */
#include "engine/platform/WebPlatform.h"

#include <filesystem>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
// EM_ASM names its arguments $0, $1, ...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"
#endif

namespace lh::web {

namespace {

// Holds the callback for the whole run, because the browser calls a plain function pointer that
// cannot carry a std::function.
std::function<bool()> g_frame;

#ifdef __EMSCRIPTEN__
void FrameThunk(void*) {
    if (g_frame && !g_frame()) emscripten_cancel_main_loop();
}
#endif

}  // namespace

bool IsBrowser() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return false;
#endif
}

void MountPersistentFolder(const std::string& folder) {
#ifdef __EMSCRIPTEN__
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // One statement per EM_ASM line: commas inside would split the macro's arguments.
    EM_ASM(
        {
            Module.longhandSaveReady = false;
            Module.longhandSyncing = false;
            FS.mount(IDBFS, {}, UTF8ToString($0));
            FS.syncfs(true, function(err) {
                if (err) console.error("longhand: saves could not be read back: " + err);
                // Set after an error too, so that a caller polling for readiness goes on without
                // the old saves instead of waiting for ever.
                Module.longhandSaveReady = true;
            });
        },
        folder.c_str());
#else
    (void)folder;
#endif
}

bool PersistentFolderReady() {
#ifdef __EMSCRIPTEN__
    return EM_ASM_INT({ return Module.longhandSaveReady ? 1 : 0; }) != 0;
#else
    return true;
#endif
}

void SyncPersistentFolder() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module.longhandSyncing) {
            // Several calls during one write only set this flag: three of them lead to one further
            // write, started by the callback below.
            Module.longhandSyncAgain = true;
            return;
        }
        var sync = function() {
            Module.longhandSyncing = true;
            Module.longhandSyncAgain = false;
            FS.syncfs(false, function(err) {
                if (err) console.error("longhand: saves could not be written: " + err);
                Module.longhandSyncing = false;
                if (Module.longhandSyncAgain) sync();
            });
        };
        sync();
    });
#endif
}

bool CanvasPixelSize(int& width, int& height) {
#ifdef __EMSCRIPTEN__
    double w = 0, h = 0;
    if (emscripten_get_element_css_size("#canvas", &w, &h) != EMSCRIPTEN_RESULT_SUCCESS || w <= 0 || h <= 0)
        return false;
    const double ratio = emscripten_get_device_pixel_ratio();
    // Adding 0.5 before the cast rounds to the nearest pixel: 411.4 CSS pixels at ratio 2.625 make
    // 1079.9, hence 1080.
    width = static_cast<int>(w * ratio + 0.5);
    height = static_cast<int>(h * ratio + 0.5);
    return true;
#else
    (void)width;
    (void)height;
    return false;
#endif
}

double DevicePixelRatio() {
#ifdef __EMSCRIPTEN__
    return emscripten_get_device_pixel_ratio();
#else
    return 1.0;
#endif
}

void RunMainLoop(std::function<bool()> frame) {
    g_frame = std::move(frame);
#ifdef __EMSCRIPTEN__
    // 0 frames per second: the browser's animation frames pace the loop; simulate_infinite_loop
    // keeps main's objects alive.
    emscripten_set_main_loop_arg(FrameThunk, nullptr, 0, 1);
#else
    while (g_frame && g_frame()) {
    }
#endif
}

void PublishState(const std::string& json) {
#ifdef __EMSCRIPTEN__
    EM_ASM({ window.longhandState = JSON.parse(UTF8ToString($0)); }, json.c_str());
#else
    (void)json;
#endif
}

}  // namespace lh::web
