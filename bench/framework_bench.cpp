// Framework benchmarks, one section per facility, each measured against a peer library where
// one exists. Every benchmark reports allocs_per_op: steady play must not allocate.
//
// Sections:
//   [Events]  raising an event with H handlers vs emitting a sigc++ signal with H slots
//   [Pools]   retrieving N pooled elements and returning them (no peer: the point is zero allocations)
//
// Add a section by appending its benchmarks below the last one; the helpers at the top are
// shared.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include <sigc++/sigc++.h>

#include "bench/support/AllocationCounter.h"
#include "engine/content/ResourceStore.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/loop/Engine.h"
#include "engine/tween/TweenEngine.h"
#include "framework/core/AutoLoader.h"
#include "framework/core/Event.h"
#include "framework/core/RegisterFrameworkCoreContent.h"
#include "framework/core/PoolsManager.h"
#include "framework/core/TovrikLogTypeScriptable.h"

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

// --- [Events] -------------------------------------------------------------------------------

// The same receiver work for both libraries: one member call that bumps a counter.
struct Receiver : sigc::trackable {
    int calls = 0;
    void OnEvent() { benchmark::DoNotOptimize(++calls); }
};

// As in the game: the log manager discards Events lines, so no event log sink is installed.
void BM_EventRaise(benchmark::State& state) {
    const int handlers = static_cast<int>(state.range(0));
    std::vector<Receiver> receivers(static_cast<size_t>(handlers));
    Event<> event{"BenchEvent"};
    for (Receiver& r : receivers) event += EventHandler<>(&r, &Receiver::OnEvent);
    MeasureLoop(state, [&] { event.Call(); });
    state.SetItemsProcessed(state.iterations() * handlers);
}
BENCHMARK(BM_EventRaise)->Arg(0)->Arg(1)->Arg(4)->Arg(12);

void BM_SigcEmit(benchmark::State& state) {
    const int handlers = static_cast<int>(state.range(0));
    std::vector<Receiver> receivers(static_cast<size_t>(handlers));
    sigc::signal<void()> signal;
    for (Receiver& r : receivers) signal.connect(sigc::mem_fun(r, &Receiver::OnEvent));
    MeasureLoop(state, [&] { signal.emit(); });
    state.SetItemsProcessed(state.iterations() * handlers);
}
BENCHMARK(BM_SigcEmit)->Arg(0)->Arg(1)->Arg(4)->Arg(12);

// --- [Pools] --------------------------------------------------------------------------------

class BenchCoin : public PoolableElement {};

// An engine whose resource store holds one BenchCoin template, with the framework loaded.
struct PoolBenchWorld {
    TweenEngine tweens;  // start-up configures the running tween engine
    Engine engine;
    PoolBenchWorld() {
        TypeRegistry& registry = TypeRegistry::Global();
        RegisterFrameworkCoreContent(registry);
        registry.Component<BenchCoin>("BenchCoin");
        engine.Resources().Add(std::make_unique<TovrikLogTypeScriptable>());
        engine.Resources().Add(std::make_unique<Template>(
            "BenchCoin", Json::parse(R"({"name": "BenchCoin", "components": [{"type": "BenchCoin"}]})"), ""));
        LoadResult loaded = AutoLoader::LoadAutoLoadableObjects();
        if (!loaded.IsOk()) throw std::runtime_error(loaded.Error());
    }
};

// Steady play: the pool has grown to N elements, so each round hands out and takes back the
// same objects. The pool itself allocates nothing once warm; allocs_per_op also counts what
// the scene spends on activating and deactivating each element.
void BM_PoolRetrieveReturn(benchmark::State& state) {
    const size_t count = static_cast<size_t>(state.range(0));
    PoolBenchWorld world;
    std::vector<BenchCoin*> out;
    out.reserve(count);
    auto round = [&] {
        for (size_t i = 0; i < count; ++i) out.push_back(PoolsManager::RetrieveElement<BenchCoin>());
        for (BenchCoin* coin : out) PoolsManager::ReturnElement(*coin);
        out.clear();
    };
    round();  // grow the pool and its lists to their working size
    MeasureLoop(state, round);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(BM_PoolRetrieveReturn)->Arg(1)->Arg(16);

}  // namespace
}  // namespace lh::bench

BENCHMARK_MAIN();
