#pragma once
#include <string>
#include <string_view>

namespace lh {

enum class RuntimePlatform { LinuxDesktop, WindowsDesktop, MacDesktop, Android, IPhone, Web, Headless };

/// Process-wide application settings and facts. The platform backend fills them in.
class Application {
public:
    static int TargetFrameRate() { return targetFrameRate_; }
    /// Frames per second the loop aims for; -1 means as fast as the platform allows.
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    static RuntimePlatform Platform() { return platform_; }
    static void SetPlatform(RuntimePlatform p) { platform_ = p; }
    static bool IsMobilePlatform() {
        return platform_ == RuntimePlatform::Android || platform_ == RuntimePlatform::IPhone;
    }
    /// The version from the build, for example "0.1.0".
    static std::string_view Version();
    static bool IsFocused() { return focused_; }
    static void SetFocused(bool focused) { focused_ = focused; }
    static bool IsPaused() { return paused_; }
    static void SetPaused(bool paused) { paused_ = paused; }
    /// Where saves live: set once at start-up.
    static const std::string& SaveDirectory() { return saveDirectory_; }
    static void SetSaveDirectory(std::string dir) { saveDirectory_ = std::move(dir); }
    /// $XDG_DATA_HOME/longhand, else $HOME/.local/share/longhand (absolute values only);
    /// empty when neither is set: there is no per-user folder and the caller must be given one.
    static std::string DefaultSaveDirectory();
    static void Reset();

private:
    static inline int targetFrameRate_ = -1;
    static inline RuntimePlatform platform_ = RuntimePlatform::LinuxDesktop;
    static inline bool focused_ = true;
    static inline bool paused_ = false;
    static inline std::string saveDirectory_;
};

/// The screen (or window, or headless surface) in pixels.
class Screen {
public:
    static int Width() { return width_; }
    static int Height() { return height_; }
    static void SetSize(int w, int h) {
        width_ = w;
        height_ = h;
    }
    /// Dots per inch as the platform reports it; 0 when unknown.
    static float Dpi() { return dpi_; }
    static void SetDpi(float dpi) { dpi_ = dpi; }

private:
    static inline int width_ = 1080;
    static inline int height_ = 1920;
    static inline float dpi_ = 0.0f;
};

}  // namespace lh
