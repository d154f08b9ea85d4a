#pragma once
// ApplicationManagerLoader: the start-up loader that makes the persistent object
// "ApplicationManager" with its ApplicationManager component.
#include "engine/core/Result.h"
#include "framework/core/IAutoLoadable.h"

namespace lh {

class ApplicationManagerLoader : public IAutoLoadable {
public:
    /// Creates the object in the current world; its component becomes persistent and starts
    /// listening for scene loads at once.
    [[nodiscard]] static LoadResult Load();
};

}  // namespace lh
