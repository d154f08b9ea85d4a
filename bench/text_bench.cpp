// Text measurement and layout costs: what a layout group pays to ask a text its preferred width,
// and what a text pays to rebuild its quads. Both must allocate nothing once warmed up.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/AllocationCounter.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/TextLayout.h"

namespace {

using namespace lh;

void ReportAllocations(benchmark::State& state, const bench::AllocationScope& scope) {
    state.counters["allocs_per_op"] =
        benchmark::Counter(double(scope.Count()), benchmark::Counter::kAvgIterations);
}

// Preferred width of a 20-character label in the default face (kerned pairs included).
void BM_TextMeasure20(benchmark::State& state) {
    TextLayout layout;
    TextLayoutSettings settings;
    settings.fontSize = 48;
    const std::string label = "Level 12: AVATAR Wo!";
    benchmark::DoNotOptimize(layout.PreferredWidth(label, settings));  // loads the face, warms caches
    bench::AllocationScope scope;
    for (auto _ : state) benchmark::DoNotOptimize(layout.PreferredWidth(label, settings));
    ReportAllocations(state, scope);
    state.SetItemsProcessed(int64_t(state.iterations()) * 20);
}
BENCHMARK(BM_TextMeasure20);

// The same 20 visible characters with colour, size and bold tags around them.
void BM_TextMeasureRich20(benchmark::State& state) {
    TextLayout layout;
    TextLayoutSettings settings;
    settings.fontSize = 48;
    const std::string label = "<color=#FFD700>Level</color> <size=60>12</size>: <b>AVATAR</b> Wo!";
    benchmark::DoNotOptimize(layout.PreferredWidth(label, settings));
    bench::AllocationScope scope;
    for (auto _ : state) benchmark::DoNotOptimize(layout.PreferredWidth(label, settings));
    ReportAllocations(state, scope);
}
BENCHMARK(BM_TextMeasureRich20);

// A wrapped, centred two-line rich text laid out and turned into quads from a warm atlas.
void BM_TextLayoutQuads60(benchmark::State& state) {
    TextLayout layout;
    GlyphAtlas atlas;
    TextLayoutSettings settings;
    settings.fontSize = 40;
    settings.alignment = TextAlignment::MiddleCenter;
    const std::string text =
        "Knock the <color=red>staff</color> into the goal to earn <b>+$120</b> coins now";
    const Rect rect(-300, -100, 600, 200);
    layout.Layout(text, settings, rect);
    layout.BuildQuads(atlas);
    bench::AllocationScope scope;
    for (auto _ : state) {
        layout.Layout(text, settings, rect);
        benchmark::DoNotOptimize(layout.BuildQuads(atlas).data());
    }
    ReportAllocations(state, scope);
    state.counters["lines"] = double(layout.Lines().size());
}
BENCHMARK(BM_TextLayoutQuads60);

}  // namespace

BENCHMARK_MAIN();
