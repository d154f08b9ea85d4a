#pragma once
// Loading a scene: {"scene": "Game", "objects": [ ...objects... ]}. The new scene is built
// whole first; only if that succeeds is the old scene unloaded (persistent entities stay),
// then the new scene's callbacks run and the scene-loaded listeners are told.
#include <string>

#include "engine/content/ContentFile.h"

namespace lh {

class World;

namespace SceneLoader {
LoadResult LoadFile(World& world, const std::string& path);
LoadResult LoadJson(World& world, const Json& scene, const std::string& origin);
}  // namespace SceneLoader

}  // namespace lh
