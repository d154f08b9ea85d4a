// Engine core benchmarks: the per-frame dispatch, loading a content scene, copying a template.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/AllocationCounter.h"
#include "engine/content/ResourceStore.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/loop/Engine.h"

namespace lh {
namespace {

// Times four engine paths: stepping frames, loading a scene from JSON text, resuming routines and
// copying a template. Each benchmark constructs its own Engine first, because Entity::Create names
// no world, then fills it before the timed loop. The two content benchmarks also register Spinner
// and Tagged, since their JSON refers to components by type name. Frame and routine runs take a
// few untimed steps first, so the one-time start work stays out of the figures.
class Spinner : public Component {
public:
    float speed = 1.0f;
    float angle = 0.0f;

protected:
    void OnFrame() override { angle += speed * Time::DeltaTime(); }
};

class Tagged : public Component {
public:
    int value = 0;
    std::string label;
    Vector3 offset;
};

// The names here must match the "type" and field keys in the JSON built below. The registry is
// global and a benchmark function can run several times, so the same types are registered
// repeatedly.
void RegisterBenchTypes(TypeRegistry& r) {
    r.Component<Spinner>("Spinner").Field("speed", &Spinner::speed);
    r.Component<Tagged>("Tagged")
        .Field("value", &Tagged::value)
        .Field("label", &Tagged::label)
        .Field("offset", &Tagged::offset);
}

EngineConfig BenchConfig() {
    EngineConfig c;
    c.contentDir = "/nonexistent-bench-content";
    c.saveDir = "/tmp/longhand-bench-save";
    return c;
}

void BM_FrameLoop(benchmark::State& state) {
    Engine engine(BenchConfig());
    const auto n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) Entity::Create("spinner")->AddComponent<Spinner>();
    // Disabled components wait for their start every frame; waiting must not allocate either.
    for (int i = 0; i < n / 10; ++i) Entity::Create("idle")->AddComponent<Spinner>()->SetEnabled(false);
    engine.StepFrames(3);  // starts run, lists settle
    // Opened after the warm-up steps, so allocations made by creating and starting the components
    // are not counted.
    bench::AllocationScope allocs;
    int64_t frames = 0;
    for (auto _ : state) {
        engine.Step(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs.Count()) / static_cast<double>(frames);
    // kIsRate with kInvert gives seconds per component, printed with an SI suffix: 1000 frames of
    // 2000 components in 0.02 s give 10n. The idle tenth adds to the time but not to the divisor.
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(frames) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoop)->Arg(2000);

Json MakeScene(int objects) {
    Json list = Json::array();
    for (int i = 0; i < objects; ++i) {
        // A brace list of pairs that each start with a string becomes an object, any other list an
        // array. The second Tagged sets only value, so label and offset are left out of its JSON.
        list.push_back({{"name", "obj" + std::to_string(i)},
                        {"transform", {{"position", {i * 0.1, 0, 0}}, {"rotation", {0, i % 360, 0}}}},
                        {"components",
                         {{{"type", "Spinner"}, {"speed", 2.0}},
                          {{"type", "Tagged"}, {"value", i}, {"label", "x"}, {"offset", {1, 2, 3}}},
                          {{"type", "Tagged"}, {"value", -i}}}}});
    }
    return {{"scene", "Bench"}, {"objects", list}};
}

void BM_LoadScene(benchmark::State& state) {
    Engine engine(BenchConfig());
    RegisterBenchTypes(TypeRegistry::Global());
    std::string text = MakeScene(static_cast<int>(state.range(0))).dump();
    for (auto _ : state) {
        // Parsing is inside the timed loop, so the figure covers text to live objects; only
        // building the text is left out.
        ContentFileResult parsed = ParseContent(text, "bench.json");
        LoadResult r = SceneLoader::LoadJson(engine.GetWorld(), parsed.Value(), "bench.json");
        if (!r.IsOk()) state.SkipWithError(r.Error().c_str());
        // A load replaces the scene in the middle of a frame; the frame's end compacts the lists
        // the old scene left holes in, as the engine's own frame does.
        engine.GetWorld().EndFrame();
        benchmark::DoNotOptimize(engine.GetWorld().EntityCount());
    }
    state.counters["objects"] = static_cast<double>(state.range(0));
    state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * state.range(0),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// Many roots: replacing a scene must stay linear in its size.
BENCHMARK(BM_LoadScene)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

class Waiter : public Component {
public:
    Routine Wait() {
        // Never finishes, so the number of waiting routines stays at n for the whole run.
        for (;;) co_await NextFrame{};
    }
};

// Resuming many routines must cost the same per routine however many there are.
void BM_ResumeRoutines(benchmark::State& state) {
    Engine engine(BenchConfig());
    const auto n = static_cast<int>(state.range(0));
    Entity* e = Entity::Create("waiters");
    for (int i = 0; i < n; ++i) {
        auto* w = e->AddComponent<Waiter>();
        w->StartRoutine(w->Wait());
    }
    engine.StepFrames(2);
    for (auto _ : state) engine.Step(1.0f / 60.0f);
    state.counters["ns_per_routine"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ResumeRoutines)->Arg(500)->Arg(4000)->Unit(benchmark::kMicrosecond);

void BM_TemplateCopy(benchmark::State& state) {
    Engine engine(BenchConfig());
    RegisterBenchTypes(TypeRegistry::Global());
    Json children = Json::array();
    for (int i = 0; i < 9; ++i)
        children.push_back(
            {{"name", "part" + std::to_string(i)}, {"components", {{{"type", "Tagged"}, {"value", i}}}}});
    Json object = {{"name", "Crate"}, {"components", {{{"type", "Spinner"}}}}, {"children", children}};
    engine.Resources().Add(std::make_unique<Template>("Crate", object, "bench"));
    // The store owns the template; this borrowed pointer is used only while the engine lives.
    const Template* t = engine.Resources().FindTemplate("Crate");
    for (auto _ : state) {
        Entity* e = t->Instantiate();
        // Destroying each copy keeps the world from growing between iterations, so the time covers
        // a copy and its removal.
        World::DestroyImmediate(e);
        engine.GetWorld().EndFrame();
    }
    // One root plus the nine parts; change it together with the loop above.
    state.counters["objects_per_copy"] = 10;
}
BENCHMARK(BM_TemplateCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lh

BENCHMARK_MAIN();
