// Presentation benchmarks: the per-frame costs of the UI pointer system, the UI frame build and
// the particle simulation. Every benchmark reports allocs_per_op: steady play must not allocate.
//
// Sections:
//   [Pointer]    hit test over a canvas of 200 graphics; a whole event-system frame with a drag
//   [UiFrame]    gathering the geometry of those 200 graphics into a render frame
//   [Particles]  one frame of a particle system holding 500 particles
//
// Add a section by appending its benchmarks below the last one; the helpers at the top are shared.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/loop/Engine.h"
#include "engine/render/ParticleSystems.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ManualPointerSource.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRenderer.h"

namespace lh::bench {
namespace {

// --- Shared helpers -------------------------------------------------------------------------

/// Runs `body` once per iteration and reports the allocations it made per iteration.
template <class Body>
void MeasureLoop(benchmark::State& state, Body&& body) {
    AllocationScope allocations;
    for (auto _ : state) body();
    state.counters["allocs_per_op"] =
        benchmark::Counter(static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
}

/// A handler like a button's: counts what it receives.
class Tap : public Component,
            public IPointerDownHandler,
            public IPointerUpHandler,
            public IPointerClickHandler,
            public IDragHandler {
public:
    int count = 0;
    void OnPointerDown(const PointerEventData&) override { ++count; }
    void OnPointerUp(const PointerEventData&) override { ++count; }
    void OnPointerClick(const PointerEventData&) override { ++count; }
    void OnDrag(const PointerEventData& d) override { count += d.delta.x > 0 ? 1 : 0; }
};

/// A portrait screen with one screen-space canvas: 20 panels of 10 graphics each (200 graphics),
/// like a screen of buttons on panels. Every panel background and button catches input; one
/// label per button does not.
struct UiScene {
    Engine engine{EngineConfig{}};
    Canvas* canvas = nullptr;

    UiScene() {
        Entity* root = Entity::Create("Canvas", {.rect = true});
        canvas = root->AddComponent<Canvas>();
        for (int p = 0; p < 20; ++p) {
            Entity* panel = MakeRect(root->GetTransform(), (p % 4) * 270.0f, (p / 4) * 384.0f, 270, 384);
            panel->AddComponent<Image>()->color = Color::Gray();
            for (int b = 0; b < 3; ++b) {
                Entity* button = MakeRect(panel->GetTransform(), 10, 10 + b * 124.0f, 250, 110);
                button->AddComponent<Image>();
                button->AddComponent<Tap>();
                for (int l = 0; l < 2; ++l) {
                    Entity* label = MakeRect(button->GetTransform(), 10 + l * 120.0f, 10, 110, 90);
                    label->AddComponent<Image>()->raycastTarget = false;
                }
            }
        }
        // 20 panels + 60 buttons + 120 labels.
        Canvas::RefreshAll();
    }
    static Entity* MakeRect(Transform& parent, float x, float y, float w, float h) {
        Entity* e = Entity::Create("Rect", {.parent = &parent, .rect = true});
        RectTransform* rt = e->GetRectTransform();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({w, h});
        rt->SetAnchoredPosition({x, y});
        return e;
    }
};

// --- [Pointer] ------------------------------------------------------------------------------

// Screen points spread over the canvas, hitting panels, buttons and (for the top rows) nothing.
std::vector<Vector2> Probes() {
    std::vector<Vector2> points;
    for (int i = 0; i < 64; ++i) points.push_back({(i * 137 % 1080) + 0.5f, (i * 331 % 1920) + 0.5f});
    return points;
}

void BM_PointerHitTest200(benchmark::State& state) {
    UiScene scene;
    UiEventSystem events;
    if (scene.canvas->DrawOrder().size() != 200) state.SkipWithError("expected 200 graphics");
    const std::vector<Vector2> points = Probes();
    size_t i = 0;
    int hits = 0;
    MeasureLoop(state, [&] {
        hits += events.RaycastTop(points[i++ & 63]) != nullptr;
        benchmark::DoNotOptimize(hits);
    });
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointerHitTest200);

// One frame of the event system with a finger dragging across the canvas: canvas refresh (screen
// fit and draw order of 200 graphics), the drag's hit test and the notifications. Every 30th frame
// the finger lifts and presses again, so presses, clicks and releases are part of the mix.
void BM_EventSystemFrame200(benchmark::State& state) {
    UiScene scene;
    ManualPointerSource pointers;
    UiEventSystem events(&pointers);
    events.dragThreshold = 0;
    int frame = 0;
    // Warm-up: the first press and drag grow the scratch storage.
    for (int w = 0; w < 60; ++w) {
        pointers.BeginFrame();
        if (w % 30 == 0)
            pointers.Press(0, {100, 100});
        else if (w % 30 == 29)
            pointers.Release(0, {100, 100});
        else
            pointers.Move(0, {100.0f + w % 30, 100});
        events.Process();
    }
    MeasureLoop(state, [&] {
        pointers.BeginFrame();
        int f = frame++ % 30;
        if (f == 0)
            pointers.Press(0, {100, 100});
        else if (f == 29)
            pointers.Release(0, {100, 100});
        else
            pointers.Move(0, {100.0f + static_cast<float>(f), 100});
        events.Process();
    });
}
BENCHMARK(BM_EventSystemFrame200);

// --- [UiFrame] ------------------------------------------------------------------------------

void BM_UiCollect200(benchmark::State& state) {
    UiScene scene;
    UiRenderer ui;
    RenderFrame frame;
    for (int w = 0; w < 3; ++w) {
        frame.Reset(1080, 1920);
        ui.Collect(frame);
    }
    MeasureLoop(state, [&] {
        frame.Reset(1080, 1920);
        ui.Collect(frame);
        benchmark::DoNotOptimize(frame.uiVertices.data());
    });
    state.counters["vertices"] = static_cast<double>(frame.uiVertices.size());
}
BENCHMARK(BM_UiCollect200);

// --- [Particles] ----------------------------------------------------------------------------

// A burst-heavy system held at its 500-particle cap: emission keeps topping it up as particles
// die, so every frame ages, moves and removes particles and spawns new ones.
void BM_ParticleUpdate500(benchmark::State& state) {
    Engine engine{EngineConfig{}};
    Entity* e = Entity::Create("Sparks");
    auto* ps = e->AddComponent<ParticleSystem>();
    ps->main.maxParticles = 500;
    ps->main.startLifetime = MinMaxFloat(0.5f, 1.5f);
    ps->main.startSpeed = MinMaxFloat(1, 5);
    ps->main.gravityModifier = 1;
    ps->main.simulationSpace = ParticleSimulationSpace::World;
    ps->shape.type = ParticleShapeType::Sphere;
    ps->colorOverLifetime = {true, Color::White(), Color::Clear()};
    ps->sizeOverLifetime = {true, 1, 0.2f};
    ps->emission.rateOverTime = 2000;
    ps->Play();
    const float dt = 1.0f / 60.0f;
    for (int w = 0; w < 120; ++w) ParticleSystems::Update(dt, dt);
    if (ps->ParticleCount() != 500) state.SkipWithError("the system did not reach 500 particles");
    MeasureLoop(state, [&] {
        ParticleSystems::Update(dt, dt);
        benchmark::DoNotOptimize(ps->Particles().data());
    });
    state.counters["particles"] = static_cast<double>(ps->ParticleCount());
    state.SetItemsProcessed(state.iterations() * ps->ParticleCount());
}
BENCHMARK(BM_ParticleUpdate500);

}  // namespace
}  // namespace lh::bench

BENCHMARK_MAIN();
