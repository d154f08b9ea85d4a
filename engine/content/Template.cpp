/*
 * Turns a stored JSON description into live entities. Both Instantiate overloads open a build
 * batch on the current world and call Build, which makes the tree and resolves its references; a
 * failure in the load context abandons the batch and gives nullptr. Nested Build calls share one
 * stack of templates under construction.
 */
#include "engine/content/Template.h"

#include <algorithm>
#include <vector>

#include "engine/content/FieldCodec.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/content/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace lh {

Template::Template(std::string name, Json description, std::string sourceFile)
    : description_(std::make_unique<const Json>(std::move(description))) {
    SetName(std::move(name));
    SetSourceFile(std::move(sourceFile));
}

namespace {
// The templates whose copies are being built, outermost first: a template met again inside
// its own copy is a cycle, which would otherwise recurse without end.
std::vector<const Template*> g_building;

// Pairs the push and the pop on every way out of Build, a throw included. A copy of the scope
// would pop twice, so copying is deleted.
struct BuildingScope {
    explicit BuildingScope(const Template* t) { g_building.push_back(t); }
    ~BuildingScope() { g_building.pop_back(); }
    BuildingScope(const BuildingScope&) = delete;
    BuildingScope& operator=(const BuildingScope&) = delete;
};
}  // namespace

// Defined here because destroying the description needs the full JSON type, which the header only
// forward-declares.
Template::~Template() = default;

Entity* Template::Build(Transform* parent, LoadContext& ctx) const {
    // The message starts at the first occurrence: with X, A and B on the stack, meeting A again
    // reports "A" -> "B" -> "A" and leaves X out.
    if (auto it = std::find(g_building.begin(), g_building.end(), this); it != g_building.end()) {
        std::string cycle;
        for (; it != g_building.end(); ++it) cycle += "\"" + (*it)->Name() + "\" -> ";
        ctx.Fail("/object", "template cycle: " + cycle + "\"" + Name() + "\" (a template may not copy itself)");
        return nullptr;
    }
    BuildingScope building(this);
    Entity* e = ObjectBuilder::Build(*description_, parent, ctx, "/object", Name());
    if (e && !ctx.Failed()) {
        e->SetName(Name());
        ctx.AddEntity(Name(), e);
        ctx.ResolveDeferred();
    }
    return ctx.Failed() ? nullptr : e;
}

Entity* Template::Instantiate(Transform* parent) const {
    World& world = World::Current();
    LoadContext ctx(SourceFile(), ResourceStore::Main());
    // A handle carries the copy past the end of the batch, where its callbacks may destroy it; a
    // raw pointer could dangle.
    Ref<Entity> result;
    {
        World::BuildBatch batch(world);
        result = Build(parent, ctx);
        if (ctx.Failed()) batch.Abandon();
    }
    if (ctx.Failed()) {
        Log::Error("Template copy failed: " + ctx.Error());
        return nullptr;
    }
    return result.Get();
}

Entity* Template::Instantiate(const Vector3& position, const Quaternion& rotation, Transform* parent) const {
    World& world = World::Current();
    LoadContext ctx(SourceFile(), ResourceStore::Main());
    Ref<Entity> result;
    {
        World::BuildBatch batch(world);
        Entity* e = Build(parent, ctx);
        if (ctx.Failed()) {
            batch.Abandon();
        } else {
            // Placed before the batch closes, so callbacks see the requested pose and not the
            // described one.
            e->GetTransform().SetPositionAndRotation(position, rotation);
            result = e;
        }
    }
    if (ctx.Failed()) {
        Log::Error("Template copy failed: " + ctx.Error());
        return nullptr;
    }
    return result.Get();
}

// Reads the description without building anything. Entries with no string "type" are skipped, and
// a missing list gives an empty result.
std::vector<std::string> Template::RootComponentTypes() const {
    std::vector<std::string> out;
    auto it = description_->find("components");
    if (it == description_->end() || !it->is_array()) return out;
    for (const Json& c : *it)
        if (c.is_object() && c.contains("type") && c["type"].is_string())
            out.push_back(c["type"].get<std::string>());
    return out;
}

}  // namespace lh
