/*
 * Collects the store's auto-loadable settings assets into a list of type and reference pairs,
 * which the header's templates then search by exact type. Load has to succeed before a lookup can
 * find anything. The list is scanned linearly.
 */
#include "framework/core/ScriptableManager.h"

#include "engine/content/ResourceStore.h"
#include "framework/core/ConfigurationError.h"
#include "framework/core/ContentTypeName.h"

namespace lh {

namespace {
std::string Describe(const Asset& asset) {
    std::string text = "\"" + asset.Name() + "\"";
    if (!asset.SourceFile().empty()) text += " (" + asset.SourceFile() + ")";
    return text;
}
}  // namespace

LoadResult ScriptableManager::Load() {
    scriptables_.clear();
    ResourceStore* store = ResourceStore::Main();
    if (!store) return {"ScriptableManager: there is no resource store to load settings assets from"};
    // Built aside and moved into the registry only once no duplicate has turned up, so a failed
    // load never leaves a partial registry.
    std::vector<std::pair<std::type_index, Ref<IAutoLoadableScriptable>>> found;
    for (IAutoLoadableScriptable* asset : store->LoadAll<IAutoLoadableScriptable>()) {
        // Dereferencing makes typeid yield the asset's concrete class rather than the interface.
        std::type_index type = typeid(*asset);
        for (const auto& [knownType, known] : found) {
            if (knownType != type) continue;
            return {"ScriptableManager: two settings assets of type " + ContentTypeName(type) + ": " +
                    Describe(*known.Get()) + " and " + Describe(*asset) + "; keep exactly one"};
        }
        found.emplace_back(type, asset);
    }
    scriptables_ = std::move(found);
    return {};
}

// Gives nullptr when no entry matches, and also when the matching reference no longer resolves;
// Find turns both into an exception.
IAutoLoadableScriptable* ScriptableManager::TryFind(std::type_index type) {
    for (const auto& [knownType, asset] : scriptables_)
        if (knownType == type) return asset.Get();
    return nullptr;
}

IAutoLoadableScriptable& ScriptableManager::Find(std::type_index type) {
    if (IAutoLoadableScriptable* asset = TryFind(type)) return *asset;
    throw ConfigurationError("ScriptableManager: no settings asset of type " + ContentTypeName(type) +
                             " is registered; the resource store needs exactly one");
}

}  // namespace lh
