// Feeds arbitrary bytes to the content loaders: as a scene, as a resource file and as a
// template copy. Any crash, leak or undefined behaviour is a bug; errors are expected.
//
// An input may also carry "templates": [{"template": "Name", "object": {...}}, ...]; they go into
// the resource store before the scene loads, so scenes and templates can copy them (reaching
// template cycles and references inside copies). A Probe's "act" makes its OnCreate do what
// game components do there (destroy, deactivate, search, throw), reaching the lifecycle paths.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "engine/content/ResourceStore.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace {

enum class Kind { A, B };

struct Part {
    int n = 0;
    std::vector<float> values;
};

class Probe : public lh::Component {
public:
    int count = 0;
    float speed = 0;
    std::string label;
    lh::Vector3 offset;
    lh::Quaternion turn;
    lh::Color tint;
    Kind kind = Kind::A;
    std::vector<int> list;
    Part part;
    lh::Ref<lh::Entity> other;
    lh::Ref<Probe> peer;
    lh::Ref<lh::Entity> viaSetter;
    std::vector<lh::Ref<Probe>> peersViaSetter;
    int act = 0;

protected:
    void OnCreate() override {
        // Whatever the setters were given must be usable by the time the object comes alive.
        if (viaSetter) (void)viaSetter->Name();
        for (const auto& p : peersViaSetter)
            if (p) (void)p->count;
        switch (act) {
            case 1:
                lh::World::DestroyImmediate(&GetEntity());
                return;
            case 2:
                lh::World::DestroyImmediate(this);
                return;
            case 3:
                (void)lh::World::Current().FindAll<Probe>(true);
                break;
            case 4:
                GetEntity().SetActive(false);
                break;
            case 5:
                lh::World::Destroy(&GetEntity());
                break;
            case 6:
                throw std::runtime_error("probe failed");
            case 7:
                if (GetEntity().Parent()) lh::World::DestroyImmediate(GetEntity().Parent());
                return;
            default:
                break;
        }
    }
    void OnDisable() override {
        if (act == 8) lh::World::DestroyImmediate(&GetEntity());
    }
};

class Silent : public lh::ILogSink {
public:
    void Write(const lh::LogRecord&) override {}
};

void Register() {
    auto& r = lh::TypeRegistry::Global();
    r.Enum<Kind>("Kind", {{"A", Kind::A}, {"B", Kind::B}});
    r.Record<Part>("Part").Field("n", &Part::n).Field("values", &Part::values);
    r.Component<Probe>("Probe")
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("label", &Probe::label)
        .Field("offset", &Probe::offset)
        .Field("turn", &Probe::turn)
        .Field("tint", &Probe::tint)
        .Field("kind", &Probe::kind)
        .Field("list", &Probe::list)
        .Field("part", &Probe::part)
        .Field("other", &Probe::other)
        .Field("peer", &Probe::peer)
        .Field("act", &Probe::act)
        .Property<lh::Ref<lh::Entity>>("viaSetter", [](Probe& p, lh::Ref<lh::Entity> e) { p.viaSetter = e; })
        .Property<std::vector<lh::Ref<Probe>>>(
            "peersViaSetter", [](Probe& p, std::vector<lh::Ref<Probe>> v) { p.peersViaSetter = std::move(v); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Silent sink;
    static bool registered = [] {
        lh::Log::SetSink(&sink);
        Register();
        return true;
    }();
    (void)registered;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    lh::ContentFileResult parsed = lh::ParseContent(text, "fuzz.json");
    if (!parsed.IsOk()) return 0;
    lh::World world;
    world.MakeCurrent();
    lh::ResourceStore store;
    lh::ResourceStore::SetMain(&store);
    const lh::Json& j = parsed.Value();
    if (j.is_object() && j.contains("templates") && j["templates"].is_array()) {
        for (const lh::Json& t : j["templates"])
            if (t.is_object() && t.contains("template") && t["template"].is_string() && t.contains("object"))
                store.Add(std::make_unique<lh::Template>(t["template"].get<std::string>(), t["object"], "fuzz.json"));
    }
    (void)lh::SceneLoader::LoadJson(world, j, "fuzz.json");
    if (j.is_object() && j.contains("object")) {
        lh::Template t("Fuzz", j["object"], "fuzz.json");
        if (lh::Entity* e = t.Instantiate()) lh::World::DestroyImmediate(e);
    }
    // Every stored template copied once, as the game's pools and spawners do.
    for (const auto& a : store.Assets())
        if (auto* t = dynamic_cast<const lh::Template*>(a.get())) (void)t->Instantiate();
    world.EndFrame();
    world.CheckConsistency();
    lh::ResourceStore::SetMain(nullptr);
    return 0;
}
