#pragma once
// WorldSpaceCanvas: the singleton on the root of the scene's world-space canvas; its
// transform is the parent of every playing reward pop-up.
#include "framework/core/BaseSingleton.h"

namespace lh {

class WorldSpaceCanvas : public BaseSingleton<WorldSpaceCanvas> {};

}  // namespace lh
