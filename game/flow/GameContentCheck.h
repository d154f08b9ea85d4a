#pragma once
// GameContentCheck: the start-up check of the game's settings and level templates, run after
// the resources are loaded and before the first scene. It brings loopLevelsFromLevel into
// range (GameSettings::OnValidate) and refuses, naming the file and the JSON path:
//   - a GameSettings without levels,
//   - a level template whose root has no Level component,
//   - a level template without (active) staff,
//   - a staff object without a collider on its own object.
// Content without a GameSettings asset is not checked (framework-only scenes, tests).
#include <string>
#include <vector>

#include "engine/content/ContentFile.h"

namespace lh {

class ResourceStore;

class GameContentCheck {
public:
    GameContentCheck() = delete;

    /// The first problem CheckAll finds.
    [[nodiscard]] static LoadResult Check(ResourceStore& store);
    /// Every problem, each naming its file and JSON path (the content checker reports them all).
    static std::vector<std::string> CheckAll(ResourceStore& store);
    /// Check of the main resource store, as a start-up hook.
    [[nodiscard]] static LoadResult CheckMain();
};

}  // namespace lh
