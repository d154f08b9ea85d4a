#pragma once
// SDL's key codes (layout-aware: the key that types "a" is Key::A on any layout) to engine keys.
#include <cstdint>

#include "engine/input/Key.h"

namespace lh {

/// The engine key for an SDL_Keycode; Key::None for keys the engine does not name.
Key KeyFromSdlKeycode(int32_t sdlKeycode);

}  // namespace lh
