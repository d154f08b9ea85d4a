#pragma once
// The game window with its OpenGL context, on SDL2.
//
// Desktop builds ask for OpenGL 3.3 core and fall back to OpenGL ES 3.0; the renderer's shaders
// are written for both. Without a display (no DISPLAY or WAYLAND_DISPLAY, or when the platform's
// video driver cannot start) the window is made with SDL's offscreen driver, which draws through
// EGL into an invisible surface: the renderer and screenshots work the same, nothing shows.
//
// One window per process. Main thread only. The context is current from Open() until the
// window is destroyed.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/PlatformResult.h"

struct SDL_Window;

namespace lh {

enum class GlProfile : uint8_t {
    Auto,    ///< desktop 3.3 core, else ES 3.0
    Core33,  ///< desktop OpenGL 3.3 core only
    Es30,    ///< OpenGL ES 3.0 only (what a phone or a browser has)
};

struct WindowSettings {
    std::string title = "Longhand";
    /// Client area in window units; portrait by default. 16 .. 16384.
    int width = 540;
    int height = 960;
    bool resizable = true;
    /// Wait for the display's refresh when presenting (ignored by the offscreen driver).
    bool vsync = true;
    GlProfile profile = GlProfile::Auto;
};

class SdlWindow {
public:
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Starts SDL's video and makes the window and its context. On failure `error` says which
    /// step failed and SDL's reason, and nothing is left open.
    static std::unique_ptr<SdlWindow> Open(const WindowSettings& settings, PlatformResult& error);

    /// Shows the frame drawn since the last call.
    void SwapBuffers();
    /// Turns waiting for the display's refresh on or off (false when the driver refuses).
    bool SetVsync(bool on);

    /// The drawable size in pixels (larger than the window size on high-density displays).
    void DrawableSize(int& width, int& height) const;
    /// The client area in window units, the units mouse and touch positions come in.
    void WindowSize(int& width, int& height) const;
    /// SDL's id of the window, as events name it.
    uint32_t Id() const;
    /// True when the context is OpenGL ES (the shaders then get the ES preamble).
    bool IsGles() const { return gles_; }
    /// "offscreen", "x11", "wayland"...
    const std::string& VideoDriver() const { return driver_; }
    /// The context's GL_VERSION and GL_RENDERER strings, for the log.
    const std::string& GlDescription() const { return glDescription_; }

private:
    SdlWindow() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
    bool ownsVideo_ = false;
    std::string driver_;
    std::string glDescription_;
};

}  // namespace lh
