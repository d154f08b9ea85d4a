/*
 * Creates the entity that carries the log manager, after checking for the settings asset. The
 * check comes first because a manager created without settings would stay unregistered while the
 * load still reported success.
 */
#include "framework/core/TovrikLogManagerLoader.h"

#include "engine/content/ResourceStore.h"
#include "engine/scene/Entity.h"
#include "framework/core/TovrikLogManager.h"

namespace lh {

LoadResult TovrikLogManagerLoader::Load() {
    ResourceStore* store = ResourceStore::Main();
    if (!store || store->LoadAll<TovrikLogTypeScriptable>().empty())
        return {
            "TovrikLogManagerLoader: the resource store holds no TovrikLogTypeScriptable asset; add one "
            "(for example {\"asset\": \"TovrikLogTypeScriptable\", \"fields\": {\"logTypes\": []}})"};
    Entity::Create("TovrikLogManager")->AddComponent<TovrikLogManager>();
    return {};
}

}  // namespace lh
