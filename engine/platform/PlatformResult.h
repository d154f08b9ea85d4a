#pragma once
// The outcome of bringing up a piece of the platform (a window, a GL context, an audio device):
// success, or a message that says what failed and why ("SDL_CreateWindow: no video device").
#include "engine/core/Result.h"

namespace lh {

using PlatformResult = Result<>;

}  // namespace lh
