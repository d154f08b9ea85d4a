#include "engine/platform/SdlWindow.h"

#include <SDL.h>
#include "engine/platform/gl/GlApi.h"

#include <cstdlib>
#include <cstring>

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "engine/core/Log.h"

namespace lh {

namespace {

bool HasDisplay() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#endif
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// Chooses the video driver: the one the environment names, else the platform's own when a display
// exists, else (and when the platform's own cannot start) the offscreen one.
PlatformResult StartVideo() {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const bool named = chosen && *chosen;
    if (!named && !HasDisplay()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return {};
    std::string first = SDL_GetError();
    if (named) return PlatformResult::Failure("SDL video driver \"" + std::string(chosen) + "\": " + first);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        Log::Warning("No usable display (" + first + "); drawing offscreen");
        return {};
    }
    return PlatformResult::Failure("SDL video: " + first + "; offscreen driver: " + SDL_GetError());
}

void RequestAttributes(bool gles) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The planar shadows mark each pixel once through the stencil so that overlaps do not darken twice.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

// Keeps the GL driver's libraries loaded for the rest of the process. Closing the window gives
// SDL's video back, which unloads the driver; a process that opens windows again (tests, a
// renderer restart) would then load and start the whole driver (with its LLVM compiler) anew
// each time, and the driver's caches would show up as leaks once its code is gone.
void PinGlDriver() {
#if defined(__linux__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) -> int {
            const char* name = info->dlpi_name;
            if (!name || !*name) return 0;
            if (std::strstr(name, "_dri.so") || std::strstr(name, "libLLVM") ||
                std::strstr(name, "libEGL_mesa") || std::strstr(name, "libGLX_mesa") ||
                std::strstr(name, "libgallium") || std::strstr(name, "libglapi")) {
                // Already loaded: this only takes a reference that is never dropped.
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
#endif
}

const char* GlString(GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? reinterpret_cast<const char*>(s) : "?";
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowSettings& settings, PlatformResult& error) {
    error = {};
    if (settings.width < 16 || settings.height < 16 || settings.width > 16384 || settings.height > 16384) {
        error = PlatformResult::Failure("window size " + std::to_string(settings.width) + "x" +
                                        std::to_string(settings.height) + " is outside 16..16384");
        return nullptr;
    }
    // Touches arrive as finger events; a mouse made up from them would press finger 0 twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (PlatformResult r = StartVideo(); !r.IsOk()) {
        error = r;
        return nullptr;
    }
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->ownsVideo_ = true;
    w->driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?";

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    std::string failures;
    for (bool gles : {false, true}) {
        if (gles && settings.profile == GlProfile::Core33) continue;
        if (!gles && settings.profile == GlProfile::Es30) continue;
        RequestAttributes(gles);
        SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                              SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
        if (!window) {
            failures += std::string(failures.empty() ? "" : "; ") + "SDL_CreateWindow: " + SDL_GetError();
            continue;
        }
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (!context) {
            failures += std::string(failures.empty() ? "" : "; ") +
                        (gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core") + " context: " + SDL_GetError();
            SDL_DestroyWindow(window);
            continue;
        }
        w->window_ = window;
        w->context_ = context;
        w->gles_ = gles;
        break;
    }
    if (!w->window_) {
        error = PlatformResult::Failure(failures);
        return nullptr;  // the destructor gives video back
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    PinGlDriver();
    w->SetVsync(settings.vsync);
    w->glDescription_ = std::string(GlString(GL_VERSION)) + " on " + GlString(GL_RENDERER);
    return w;
}

SdlWindow::~SdlWindow() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::SwapBuffers() { SDL_GL_SwapWindow(window_); }

bool SdlWindow::SetVsync(bool on) { return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0; }

void SdlWindow::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

void SdlWindow::WindowSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

uint32_t SdlWindow::Id() const { return SDL_GetWindowID(window_); }

}  // namespace lh
