#include "engine/core/Application.h"

#include <cstdlib>

namespace lh {

std::string_view Application::Version() { return LONGHAND_VERSION; }

std::string Application::DefaultSaveDirectory() {
    // Relative values are ignored, as the base-directory rules say: a save folder must not move
    // with the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/longhand";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::string(home) + "/.local/share/longhand";
    return {};
}

void Application::Reset() {
    ApplicationState& s = S();
    s.targetFrameRate = -1;
    s.focused = true;
    s.paused = false;
}

}  // namespace lh
