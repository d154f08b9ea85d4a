/*
 * Replaces a world's scene with one described in JSON. The top level is checked first, then every
 * object is built under one build batch and one load context, and references are resolved after
 * the last object. A failure in any of these steps returns the error and leaves the old roots in
 * place.
 */
#include "engine/content/SceneLoader.h"

#include <unordered_set>

#include "engine/content/ObjectBuilder.h"
#include "engine/content/ResourceStore.h"
#include "engine/scene/World.h"

namespace lh {

LoadResult SceneLoader::LoadFile(World& world, const std::string& path) {
    ContentFileResult parsed = ReadContentFile(path);
    if (!parsed.IsOk()) return {parsed.Error()};
    return LoadJson(world, parsed.Value(), path);
}

LoadResult SceneLoader::LoadJson(World& world, const Json& scene, const std::string& origin) {
    if (!scene.is_object()) return {origin + ": at /: expected an object, found " + JsonKindName(scene)};
    // A misspelt key such as "object" is refused by name here, before anything is built.
    for (auto it = scene.begin(); it != scene.end(); ++it)
        if (it.key() != "scene" && it.key() != "objects")
            return {origin + ": at /" + it.key() + ": unknown scene field \"" + it.key() + "\""};
    auto nameIt = scene.find("scene");
    if (nameIt == scene.end() || !nameIt->is_string()) return {origin + ": at /scene: a scene needs a name"};
    auto objects = scene.find("objects");
    if (objects == scene.end() || !objects->is_array()) return {origin + ": at /objects: expected an array"};

    LoadContext ctx(origin, ResourceStore::Main());
    std::vector<Ref<Entity>> built;
    {
        World::BuildBatch batch(world);
        for (size_t i = 0; i < objects->size() && !ctx.Failed(); ++i) {
            const Json& o = (*objects)[i];
            std::string name = o.is_object() && o.contains("name") && o["name"].is_string()
                                   ? o["name"].get<std::string>()
                                   : "Object";
            Entity* e = ObjectBuilder::Build(o, nullptr, ctx, "/objects/" + std::to_string(i), name);
            built.emplace_back(e);
        }
        // Waiting until all objects exist lets the first one refer to the last.
        if (!ctx.Failed()) ctx.ResolveDeferred();
        if (ctx.Failed()) {
            batch.Abandon();
        } else {
            // The old scene goes before the new one comes alive. Its hooks may destroy other
            // roots or make new ones, so the old roots are held by handle.
            std::unordered_set<Entity*> fresh;
            // The new roots can already be among the world's scene roots, so they are told apart
            // by address.
            for (const Ref<Entity>& r : built) fresh.insert(r.Get());
            std::vector<Ref<Entity>> old;
            for (Entity* root : world.SceneRoots())
                if (!fresh.count(root)) old.emplace_back(root);
            // Persistence is asked just before each root is destroyed, so a root that an earlier
            // root's hook has made persistent is kept.
            for (const Ref<Entity>& r : old)
                if (r && !r->IsPersistent()) World::DestroyImmediate(r.Get());
        }
    }
    if (ctx.Failed()) return {ctx.Error()};
    // The batch has closed by now, so listeners hear of the scene after it.
    world.NotifySceneLoaded(nameIt->get<std::string>());
    return {};
}

}  // namespace lh
