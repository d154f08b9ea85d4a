/*
 * Examines the level templates listed in the settings assets as JSON descriptions, without
 * instantiating them, and gathers a message for each fault found. CheckAll goes through the
 * settings and their slots, CheckLevel tests a template's root, and StaffWalk descends through its
 * objects, all feeding one list. Check reports just the first entry, so the order of the tests
 * decides which fault is named. Component names are resolved through the global type registry,
 * which must be filled beforehand.
 */
#include "game/flow/GameContentCheck.h"

#include <string>
#include <vector>

#include "engine/content/ResourceStore.h"
#include "engine/content/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/economy/Staff.h"
#include "game/flow/GameSettings.h"
#include "game/flow/Level.h"

namespace lh {

namespace {

// Whether a component type name stands for T or a type derived from it. Constructors of
// registered types run no hooks, so a probe is harmless.
template <class T>
bool IsA(const std::string& typeName) {
    // An unknown name, or a type that cannot be made as a component, is simply no match; it is not
    // reported here.
    const TypeInfo* info = TypeRegistry::Global().Find(typeName);
    if (!info || !info->makeComponent) return false;
    auto probe = info->makeComponent();
    return dynamic_cast<const T*>(probe.get()) != nullptr;
}

// Looks at the object's own component list alone, not at its children or at a template it refers
// to. Malformed entries are passed over.
template <class T>
bool HasComponent(const Json& object) {
    auto components = object.find("components");
    if (components == object.end() || !components->is_array()) return false;
    for (const Json& c : *components)
        if (c.is_object() && c.contains("type") && c["type"].is_string() && IsA<T>(c["type"].get<std::string>()))
            return true;
    return false;
}

std::string ObjectName(const Json& object) {
    auto name = object.find("name");
    return name != object.end() && name->is_string() ? name->get<std::string>() : "Object";
}

struct StaffWalk {
    const ResourceStore& store;
    int staff = 0;
    std::vector<std::string> errors;

    // Staff on inactive objects are not counted by the level either.
    void Visit(const Json& object, const std::string& file, const std::string& path, int depth) {
        // Both a child step and a template step add one to the depth, so the limit also ends the
        // walk when a template contains itself.
        if (!object.is_object() || depth > 64) return;
        // Leaving here skips the whole subtree, so active staff below an inactive object do not
        // count. A missing or non-boolean value is taken as active.
        if (auto active = object.find("active"); active != object.end() && active->is_boolean() && !*active) return;
        // A reference is followed into the named template, and the path starts again at /object
        // with that template's file, so a message points to where the staff is written. A name not
        // found in the store is skipped without a message.
        if (auto t = object.find("template"); t != object.end() && t->is_string()) {
            if (const Template* inner = store.FindTemplate(t->get<std::string>()))
                Visit(inner->Description(), inner->SourceFile(), "/object", depth + 1);
            return;
        }
        if (HasComponent<Staff>(object)) {
            // Counted even without a collider, so the level is not also reported as having no
            // staff.
            ++staff;
            if (!HasComponent<Collider>(object))
                errors.push_back(file + ": at " + path + "/components: staff \"" + ObjectName(object) +
                                 "\" has no collider on its own object, so no trigger can ever see it");
        }
        auto children = object.find("children");
        if (children == object.end() || !children->is_array()) return;
        for (size_t i = 0; i < children->size(); ++i)
            Visit((*children)[i], file, path + "/children/" + std::to_string(i), depth + 1);
    }
};

void CheckLevel(const ResourceStore& store, const Template& level, const std::string& settingsAt,
                std::vector<std::string>& problems) {
    const Json& root = level.Description();
    if (!HasComponent<Level>(root)) {
        problems.push_back(level.SourceFile() + ": at /object/components: level template \"" + level.Name() +
                           "\" (listed at " + settingsAt + ") has no Level component on its root");
        // The staff walk is left out here, so a template without a Level root yields this one
        // problem.
        return;
    }
    StaffWalk walk{store, 0, {}};
    walk.Visit(root, level.SourceFile(), "/object", 0);
    problems.insert(problems.end(), walk.errors.begin(), walk.errors.end());
    if (walk.staff == 0)
        problems.push_back(level.SourceFile() + ": at /object: level template \"" + level.Name() +
                           "\" has no staff, so it could never be cleared");
}

}  // namespace

LoadResult GameContentCheck::Check(ResourceStore& store) {
    std::vector<std::string> problems = CheckAll(store);
    return problems.empty() ? LoadResult{} : LoadResult{problems.front()};
}

std::vector<std::string> GameContentCheck::CheckAll(ResourceStore& store) {
    std::vector<std::string> problems;
    for (GameSettings* settings : store.LoadAll<GameSettings>()) {
        const std::string& file = settings->SourceFile();
        const std::string at = "/fields/levelSettings/levels";
        GameSettings::LevelSettings& levels = settings->levelSettings;
        if (levels.levels.empty())
            problems.push_back(file + ": at " + at + ": GameSettings needs at least one level template");
        // A template listed in two slots is checked for each of them, so its problems appear
        // twice.
        for (size_t i = 0; i < levels.levels.size(); ++i) {
            const Template* level = levels.levels[i].Get();
            const std::string slot = at + "/" + std::to_string(i);
            if (!level)
                problems.push_back(file + ": at " + slot + ": empty level slot (null)");
            else
                CheckLevel(store, *level, file + " " + slot, problems);
        }
        // Changes the loaded asset itself, not a copy.
        settings->OnValidate();
    }
    return problems;
}

LoadResult GameContentCheck::CheckMain() {
    ResourceStore* store = ResourceStore::Main();
    // Without a main store there is nothing to check, which counts as success.
    return store ? Check(*store) : LoadResult{};
}

}  // namespace lh
