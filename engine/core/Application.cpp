#include "engine/core/Application.h"

#include <cstdlib>

namespace lh {

std::string_view Application::Version() { return LONGHAND_VERSION; }

std::string Application::DefaultSaveDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/longhand";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/longhand";
    return ".longhand";
}

void Application::Reset() {
    targetFrameRate_ = -1;
    focused_ = true;
    paused_ = false;
}

}  // namespace lh
