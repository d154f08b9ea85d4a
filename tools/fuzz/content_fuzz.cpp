// Feeds arbitrary bytes to the content loaders: as a scene, as a resource file and as a
// template copy. Any crash, leak or undefined behaviour is a bug; errors are expected.
#include <cstddef>
#include <cstdint>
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
        .Field("peer", &Probe::peer);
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
    if (!parsed.ok()) return 0;
    lh::World world;
    world.MakeCurrent();
    lh::ResourceStore store;
    lh::ResourceStore::SetMain(&store);
    (void)lh::SceneLoader::LoadJson(world, parsed.json, "fuzz.json");
    if (parsed.json.is_object() && parsed.json.contains("object")) {
        lh::Template t("Fuzz", parsed.json["object"], "fuzz.json");
        if (lh::Entity* e = t.Instantiate()) lh::World::DestroyImmediate(e);
    }
    world.EndFrame();
    lh::ResourceStore::SetMain(nullptr);
    return 0;
}
