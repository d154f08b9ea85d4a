#pragma once
// The resource store: every asset and template found at the root of a content folder,
// kept for the whole process and found by name or by type, in file-name order.
//
// A resource file is either an asset: {"asset": "GameSettings", "name": "...", "fields": {...}}
// or a template:                     {"template": "Coin", "object": {...object...}}
// (the name defaults to the file name without ".json").
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/ContentFile.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"

namespace lh {

class ResourceStore;

/// The main resource store of one engine context (the engine's own).
struct ResourceStoreMain {
    ResourceStore* store = nullptr;
};

class ResourceStore {
public:
    /// The store content loading uses by default: the current engine context's (the engine sets
    /// it).
    static ResourceStore* Main();
    static void SetMain(ResourceStore* store);

    /// Loads every *.json directly inside `directory` (not sub-folders). All or nothing: on an
    /// error the store is left as it was and the error names the file and JSON path.
    LoadResult LoadDirectory(const std::string& directory);
    /// Loads every *.json directly inside each folder as one unit (each folder in file-name
    /// order, the folders in the order given), so that files of one folder may refer to files
    /// of another in either direction. A folder that does not exist is skipped.
    LoadResult LoadDirectories(const std::vector<std::string>& directories);
    /// Loads the given files as one unit, as LoadDirectory does.
    LoadResult LoadFiles(const std::vector<std::string>& files);
    /// Adds an asset made in code (tests, defaults).
    void Add(std::unique_ptr<Asset> asset);

    Asset* FindAsset(std::string_view name) const;
    const Template* FindTemplate(std::string_view name) const;
    /// Every asset of type T (or derived), in load order.
    template <class T>
    std::vector<T*> LoadAll() const {
        std::vector<T*> out;
        for (const auto& a : assets_)
            if (auto* t = dynamic_cast<T*>(a.get())) out.push_back(t);
        return out;
    }
    /// Every template whose root object has a component of type T (or derived), in load order.
    template <class T>
    std::vector<const Template*> TemplatesWith() const {
        static_assert(std::is_base_of_v<Component, T>);
        std::vector<const Template*> out;
        for (const Template* t : templates_)
            if (RootHas(*t, [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; }))
                out.push_back(t);
        return out;
    }
    const std::vector<std::unique_ptr<Asset>>& Assets() const { return assets_; }

private:
    template <class F>
    static bool RootHas(const Template& t, F isA) {
        for (const std::string& typeName : t.RootComponentTypes()) {
            const TypeInfo* info = TypeRegistry::Global().Find(typeName);
            if (!info || !info->makeComponent) continue;
            auto probe = info->makeComponent();  // constructors run no hooks
            if (isA(probe.get())) return true;
        }
        return false;
    }

    std::vector<std::unique_ptr<Asset>> assets_;  // templates too
    std::vector<const Template*> templates_;
};

}  // namespace lh
