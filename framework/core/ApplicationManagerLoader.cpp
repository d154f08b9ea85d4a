/*
 * Creates the named entity and attaches the manager, which makes itself persistent in its
 * OnCreate.
 */
#include "framework/core/ApplicationManagerLoader.h"

#include "engine/scene/Entity.h"
#include "framework/core/ApplicationManager.h"

namespace lh {

LoadResult ApplicationManagerLoader::Load() {
    Entity::Create("ApplicationManager")->AddComponent<ApplicationManager>();
    return {};
}

}  // namespace lh
