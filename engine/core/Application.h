#pragma once
#include <string>
#include <string_view>

#include "engine/core/ContextPart.h"

namespace lh {

enum class RuntimePlatform { LinuxDesktop, WindowsDesktop, MacDesktop, Android, IPhone, Web, Headless };

/// The application facts of one engine context.
struct ApplicationState {
    int targetFrameRate = -1;
    RuntimePlatform platform = RuntimePlatform::LinuxDesktop;
    bool focused = true;
    bool paused = false;
    std::string saveDirectory;
};

/// The screen of one engine context.
struct ScreenState {
    int width = 1080;
    int height = 1920;
    float dpi = 0.0f;
};

/// The current engine context's application settings and facts. The engine and the platform
/// backend fill them in.
class Application {
public:
    static int TargetFrameRate() { return S().targetFrameRate; }
    /// Frames per second the loop aims for; -1 means as fast as the platform allows.
    static void SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }
    static RuntimePlatform Platform() { return S().platform; }
    static void SetPlatform(RuntimePlatform p) { S().platform = p; }
    static bool IsMobilePlatform() {
        const RuntimePlatform p = S().platform;
        return p == RuntimePlatform::Android || p == RuntimePlatform::IPhone;
    }
    /// The version from the build, for example "0.1.0".
    static std::string_view Version();
    static bool IsFocused() { return S().focused; }
    static void SetFocused(bool focused) { S().focused = focused; }
    static bool IsPaused() { return S().paused; }
    static void SetPaused(bool paused) { S().paused = paused; }
    /// Where saves live: set once at start-up.
    static const std::string& SaveDirectory() { return S().saveDirectory; }
    static void SetSaveDirectory(std::string dir) { S().saveDirectory = std::move(dir); }
    /// $XDG_DATA_HOME/longhand, else $HOME/.local/share/longhand (absolute values only);
    /// empty when neither is set: there is no per-user folder and the caller must be given one.
    static std::string DefaultSaveDirectory();
    static void Reset();

private:
    static ApplicationState& S() { return ContextPart<ApplicationState>::Get(); }
};

/// The screen (or window, or headless surface) in pixels.
class Screen {
public:
    static int Width() { return S().width; }
    static int Height() { return S().height; }
    static void SetSize(int w, int h) {
        S().width = w;
        S().height = h;
    }
    /// Dots per inch as the platform reports it; 0 when unknown.
    static float Dpi() { return S().dpi; }
    static void SetDpi(float dpi) { S().dpi = dpi; }

private:
    static ScreenState& S() { return ContextPart<ScreenState>::Get(); }
};

}  // namespace lh
