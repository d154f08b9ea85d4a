/*
 * Turns a JSON description into an entity, then applies its settings, components and children in a
 * fixed order, calling itself for each child. Errors go into the LoadContext, and most steps test
 * it before they start, so work stops soon after the first one. A description either creates a
 * fresh entity or copies a template and then changes a few of the copy's settings. Each entity is
 * entered in the context under its slash path, which is what deferred references are later looked
 * up by.
 */
#include "engine/content/ObjectBuilder.h"

#include "engine/content/ResourceStore.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/scene/Layers.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/World.h"

namespace lh {

// Declared here by hand and again in ResourceStore.cpp instead of in a shared header, so a change
// to its signature has to be made in each place.
bool ReadFields(const TypeInfo& info, void* self, const Json& j, LoadContext& ctx, const std::string& path,
                std::initializer_list<std::string_view> skip);

namespace {

// The complete set of keys an object may have. Build refuses others, so a new key must be added
// here as well as handled there.
constexpr std::string_view kObjectKeys[] = {"name", "active",     "layer",    "tag",     "transform",
                                            "rect", "components", "children", "template"};

// Applies only the keys that are present, leaving the other parts of the transform as they were;
// for a template copy these are the template's values. An unknown key is an error, so a misspelt
// one is not silently lost.
void ApplyTransform(Transform& t, const Json& j, LoadContext& ctx, const std::string& path) {
    if (!j.is_object()) return ctx.Fail(path, std::string("expected an object, found ") + JsonKindName(j));
    for (auto it = j.begin(); it != j.end() && !ctx.Failed(); ++it) {
        std::string p = path + "/" + it.key();
        if (it.key() == "position") {
            Vector3 v;
            FieldCodec<Vector3>::Read(v, it.value(), ctx, p);
            t.SetLocalPosition(v);
        } else if (it.key() == "rotation") {
            Quaternion q;
            FieldCodec<Quaternion>::Read(q, it.value(), ctx, p);
            t.SetLocalRotation(q);
        } else if (it.key() == "scale") {
            Vector3 v;
            FieldCodec<Vector3>::Read(v, it.value(), ctx, p);
            t.SetLocalScale(v);
        } else {
            ctx.Fail(p, "unknown transform field \"" + it.key() + "\"");
        }
    }
}

void ApplyRect(RectTransform& r, const Json& j, LoadContext& ctx, const std::string& path) {
    if (!j.is_object()) return ctx.Fail(path, std::string("expected an object, found ") + JsonKindName(j));
    for (auto it = j.begin(); it != j.end() && !ctx.Failed(); ++it) {
        std::string p = path + "/" + it.key();
        Vector2 v;
        const std::string& k = it.key();
        if (k == "rotation" || k == "scale" || k == "position") continue;  // handled with the transform
        // Each rect field set below is a 2-vector, so the value is read once ahead of the choice
        // by key, and a failed read returns before any setter is called.
        FieldCodec<Vector2>::Read(v, it.value(), ctx, p);
        if (ctx.Failed()) return;
        if (k == "anchorMin")
            r.SetAnchorMin(v);
        else if (k == "anchorMax")
            r.SetAnchorMax(v);
        else if (k == "pivot")
            r.SetPivot(v);
        else if (k == "anchoredPosition")
            r.SetAnchoredPosition(v);
        else if (k == "sizeDelta")
            r.SetSizeDelta(v);
        else
            ctx.Fail(p, "unknown rect field \"" + k + "\"");
    }
}

// Accepts a layer by index or by name. On any failure it records the error and returns 0, which is
// also a valid layer, so a caller can tell the two apart only by asking the context.
int ReadLayer(const Json& j, LoadContext& ctx, const std::string& path) {
    if (j.is_number_integer()) {
        // Compared wide: a huge index must not wrap into range.
        bool inRange = j.is_number_unsigned() ? j.get<uint64_t>() < static_cast<uint64_t>(Layers::kCount)
                                              : j.get<int64_t>() >= 0 && j.get<int64_t>() < Layers::kCount;
        if (!inRange) {
            ctx.Fail(path, "layer " + j.dump() + " out of range 0..31");
            return 0;
        }
        return static_cast<int>(j.get<int64_t>());
    }
    if (j.is_string()) {
        int l = Layers::NameToLayer(j.get<std::string>());
        if (l < 0) ctx.Fail(path, "unknown layer \"" + j.get<std::string>() + "\"");
        return l < 0 ? 0 : l;
    }
    ctx.Fail(path, std::string("expected a layer name or index, found ") + JsonKindName(j));
    return 0;
}

// Adds the components in list order and stops at the first error; those already added stay on the
// entity.
void BuildComponents(Entity& e, const Json& list, LoadContext& ctx, const std::string& path) {
    if (!list.is_array())
        return ctx.Fail(path, std::string("expected an array, found ") + JsonKindName(list));
    const TypeRegistry& registry = TypeRegistry::Global();
    for (size_t i = 0; i < list.size() && !ctx.Failed(); ++i) {
        const Json& c = list[i];
        std::string p = path + "/" + std::to_string(i);
        if (!c.is_object()) return ctx.Fail(p, std::string("expected an object, found ") + JsonKindName(c));
        auto typeIt = c.find("type");
        if (typeIt == c.end() || !typeIt->is_string())
            return ctx.Fail(p, "component without a \"type\" string");
        const std::string& typeName = typeIt->get_ref<const std::string&>();
        const TypeInfo* info = registry.Find(typeName);
        // The registry holds assets as well as components under one lookup, so finding the name is
        // not enough: the kind must match too.
        if (!info || info->kind != TypeInfo::Kind::Component)
            return ctx.Fail(p + "/type", "unknown component type \"" + typeName + "\"");
        if (!info->makeComponent)
            return ctx.Fail(p + "/type", "component type \"" + typeName + "\" is abstract");
        // The component joins the entity before its fields are read. The fields are then filled in
        // place, so the addresses that reference fields hand to their fix-ups point into the
        // attached component.
        Component* comp = e.AddComponent(info->makeComponent());
        if (auto en = c.find("enabled"); en != c.end()) {
            if (!en->is_boolean()) return ctx.Fail(p + "/enabled", "expected a boolean");
            comp->SetEnabled(en->get<bool>());
        }
        // The two keys already handled in this function are passed as the ones to skip, because
        // they sit in the same JSON object as the component's own fields.
        ReadFields(*info, info->self(comp), c, ctx, p, {"type", "enabled"});
    }
}

}  // namespace

namespace {
int g_depth = 0;  // objects being built, template copies included: the nesting of Build calls

// Ties the count to the lifetime of one Build call, so that every early return lowers it again.
// Copying is disabled because a copy would lower the count without having raised it.
struct DepthScope {
    DepthScope() { ++g_depth; }
    ~DepthScope() { --g_depth; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;
};
}  // namespace

// Returns nullptr when it fails before the entity's settings are applied. Later failures still
// return the entity, only partly set up, so success must be judged by ctx.Failed() and not by the
// pointer. Children are attached through the same call, with this entity's transform as their
// parent.
Entity* ObjectBuilder::Build(const Json& d, Transform* parent, LoadContext& ctx, const std::string& jsonPath,
                             const std::string& entityPath) {
    DepthScope depth;
    // The count includes the current object: the 1000th level is built and the 1001st is refused.
    if (g_depth > kMaxDepth) {
        ctx.Fail(jsonPath, "objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
        return nullptr;
    }
    if (!d.is_object()) {
        ctx.Fail(jsonPath, std::string("expected an object, found ") + JsonKindName(d));
        return nullptr;
    }
    // All keys are checked before anything is created, so a misspelt key leaves no entity behind.
    for (auto it = d.begin(); it != d.end(); ++it) {
        bool known = false;
        for (auto k : kObjectKeys) known |= it.key() == k;
        if (!known) {
            ctx.Fail(jsonPath + "/" + it.key(), "unknown object field \"" + it.key() + "\"");
            return nullptr;
        }
    }
    std::string name = "Object";
    if (auto n = d.find("name"); n != d.end()) {
        if (!n->is_string()) {
            ctx.Fail(jsonPath + "/name", "expected a string");
            return nullptr;
        }
        name = n->get<std::string>();
    }

    Entity* e = nullptr;
    if (auto t = d.find("template"); t != d.end()) {
        if (!t->is_string()) {
            ctx.Fail(jsonPath + "/template", "expected a template name");
            return nullptr;
        }
        // The store of the running load is preferred, because it can already hold templates that
        // are part of that load; the main store serves contexts created without one.
        const ResourceStore* store = ctx.Resources() ? ctx.Resources() : ResourceStore::Main();
        const Template* tpl = store ? store->FindTemplate(t->get<std::string>()) : nullptr;
        if (!tpl) {
            ctx.Fail(jsonPath + "/template", "no template named \"" + t->get<std::string>() + "\"");
            return nullptr;
        }
        // The copy gets a context of its own, so paths inside the template do not mix with those
        // of this file and its errors name the template's file. If it fails, that whole message is
        // placed behind the location of the "template" key here, which shows both ends of the
        // chain.
        LoadContext inner(tpl->SourceFile(), store);
        e = tpl->Build(parent, inner);
        if (!e) {
            ctx.Fail(jsonPath + "/template", inner.Error());
            return nullptr;
        }
        // Without a name in the description the copy keeps the name the template gave it, not the
        // default "Object".
        if (d.contains("name")) e->SetName(name);
        for (const char* k : {"components", "children", "rect"})
            if (d.contains(k)) {
                ctx.Fail(jsonPath + "/" + k,
                         "a template copy takes only name, active, layer, tag and transform");
                return nullptr;
            }
    } else {
        Entity::Options o;
        o.parent = parent;
        // Whether this is a UI object is settled at creation. The rect step further down relies on
        // it, and a template copy with a "rect" key has been refused by then.
        o.rect = d.contains("rect");
        e = Entity::Create(name, o);
    }
    // A root is called with an empty path and is entered under its own name. This happens before
    // the children are built, so their paths extend one that is already known.
    ctx.AddEntity(entityPath.empty() ? e->Name() : entityPath, e);

    if (auto a = d.find("active"); a != d.end()) {
        if (!a->is_boolean()) {
            ctx.Fail(jsonPath + "/active", "expected a boolean");
            return e;
        }
        e->SetActive(a->get<bool>());
    }
    if (auto l = d.find("layer"); l != d.end()) e->SetLayer(ReadLayer(*l, ctx, jsonPath + "/layer"));
    if (auto tg = d.find("tag"); tg != d.end()) {
        if (!tg->is_string())
            ctx.Fail(jsonPath + "/tag", "expected a string");
        else
            e->SetTag(tg->get<std::string>());
    }
    if (auto r = d.find("rect"); r != d.end() && !ctx.Failed()) {
        ApplyRect(*e->GetRectTransform(), *r, ctx, jsonPath + "/rect");
    }
    // Follows the rect step, so a description with both has its transform values set last.
    if (auto tr = d.find("transform"); tr != d.end() && !ctx.Failed())
        ApplyTransform(e->GetTransform(), *tr, ctx, jsonPath + "/transform");
    if (auto cs = d.find("components"); cs != d.end() && !ctx.Failed())
        BuildComponents(*e, *cs, ctx, jsonPath + "/components");
    if (auto ch = d.find("children"); ch != d.end() && !ctx.Failed()) {
        if (!ch->is_array()) {
            ctx.Fail(jsonPath + "/children", "expected an array");
            return e;
        }
        for (size_t i = 0; i < ch->size() && !ctx.Failed(); ++i) {
            const Json& c = (*ch)[i];
            // The child's path is needed before the child exists, so its name is worked out from
            // the raw JSON: its "name", else its "template", else "Object". Under a root "Canvas",
            // a child named "Panel" gets "Canvas/Panel". A malformed child also falls back to
            // "Object" here and is then reported by its own Build call.
            std::string childName =
                c.is_object() && c.contains("name") && c["name"].is_string()
                    ? c["name"].get<std::string>()
                    : (c.is_object() && c.contains("template") && c["template"].is_string()
                           ? c["template"].get<std::string>()
                           : "Object");
            std::string base = entityPath.empty() ? e->Name() : entityPath;
            Build(c, &e->GetTransform(), ctx, jsonPath + "/children/" + std::to_string(i),
                  base + "/" + childName);
        }
    }
    return e;
}

}  // namespace lh
