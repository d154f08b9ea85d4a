// Tween engine benchmarks, measured side by side with tweeny (a header-only tweening library)
// in one run. Every benchmark reports allocs_per_op: steady play must not allocate.
//
//   BM_TweenUpdate/N        N running tweens (N/5 of them two to a looping sequence, with an
//                           interval and a callback each) and N/5 sequences, one frame
//   BM_TweenyUpdate/N       N running tweeny float tweens, one frame
//   BM_TweenUpdateTransforms/N   N running local-position tweens of scene transforms, one frame
//   BM_TweenChurn           make, play out and kill a burst of tweens and delay sequences
//
// time_per_tween is the frame's time divided by the number of tweens advanced.
#include <benchmark/benchmark.h>

#include <tweeny.h>

#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/scene/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEngine.h"

namespace lh::bench {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

void ReportPerTween(benchmark::State& state, int64_t tweens, const AllocationScope& allocations) {
    state.counters["allocs_per_op"] =
        benchmark::Counter(static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
    state.counters["time_per_tween"] =
        benchmark::Counter(static_cast<double>(tweens),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * tweens);
}

void BM_TweenUpdate(benchmark::State& state) {
    const auto tweens = static_cast<int>(state.range(0));
    const int sequences = tweens / 5;
    TweenEngine engine;  // the game's configuration: 500 tweens, 100 sequences
    std::vector<float> values(static_cast<size_t>(tweens));
    int calls = 0;
    int made = 0;
    auto writeTo = [&values](int i) { return [v = &values[static_cast<size_t>(i)]](float x) { *v = x; }; };
    for (int s = 0; s < sequences; ++s, made += 2) {
        Sequence::Create()
            .Append(Tween::Float(0, 1, 0.75f, writeTo(made)).SetEase(Ease::OutQuad))
            .Join(Tween::Float(1, 0, 0.5f, writeTo(made + 1)).SetEase(Ease::InOutSine))
            .AppendInterval(0.25f)
            .AppendCallback([&calls] { ++calls; })
            .SetLoops(-1, LoopType::Yoyo)
            .SetId("seq");
    }
    while (made < tweens) {
        float duration = 1.0f + 0.001f * static_cast<float>(made);
        Tween::Float(0, 1, duration, writeTo(made++)).SetLoops(-1);
    }
    engine.Update(UpdatePhase::Normal, kFrame, kFrame);  // every tween reads its start values
    AllocationScope allocations;
    for (auto _ : state) engine.Update(UpdatePhase::Normal, kFrame, kFrame);
    ReportPerTween(state, tweens, allocations);
    benchmark::DoNotOptimize(values.data());
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_TweenUpdate)->Arg(500);

void BM_TweenyUpdate(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(count);
    // Durations in milliseconds (tweeny keeps them in 16 bits: at most 65535); a tween that
    // reaches its end is rewound, so all of them keep running like the looping tweens above.
    for (size_t i = 0; i < count; ++i)
        tweens.push_back(tweeny::from(0.0f).to(1.0f).during(static_cast<uint32_t>(1000 + i)));
    std::vector<float> values(count);
    AllocationScope allocations;
    for (auto _ : state) {
        for (size_t i = 0; i < count; ++i) {
            values[i] = tweens[i].step(16);
            if (tweens[i].progress() >= 1.0f) tweens[i].seek(0);
        }
    }
    ReportPerTween(state, static_cast<int64_t>(count), allocations);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_TweenyUpdate)->Arg(500);

void BM_TweenUpdateTransforms(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    World world;
    world.MakeCurrent();
    TweenEngine engine;
    for (int i = 0; i < count; ++i) {
        Transform& t = Entity::Create("t")->GetTransform();
        Tween::MoveLocalTo(t, {1, 2, 3}, 1.0f + 0.001f * static_cast<float>(i)).SetLoops(-1, LoopType::Yoyo);
    }
    engine.Update(UpdatePhase::Normal, kFrame, kFrame);
    AllocationScope allocations;
    for (auto _ : state) engine.Update(UpdatePhase::Normal, kFrame, kFrame);
    ReportPerTween(state, count, allocations);
}
BENCHMARK(BM_TweenUpdateTransforms)->Arg(500);

void BM_TweenChurn(benchmark::State& state) {
    World world;
    world.MakeCurrent();
    TweenEngine engine;
    std::vector<Transform*> targets;
    for (int i = 0; i < 40; ++i) targets.push_back(&Entity::Create("t")->GetTransform());
    int calls = 0;
    auto burst = [&] {
        for (size_t i = 0; i < targets.size(); ++i) {
            Tween::ScaleTo(*targets[i], 1.2f, 0.125f).SetEase(Ease::InSine);
            if (i % 4 == 0)
                Sequence::Create()
                    .Append(Sequence::Create().AppendInterval(0.1f))
                    .Append(Sequence::Create().AppendCallback([&calls] { ++calls; }))
                    .SetId("d");
        }
        for (int f = 0; f < 9; ++f) engine.Update(UpdatePhase::Normal, kFrame, kFrame);
        engine.KillById("d");
    };
    burst();  // warm-up: pools reach their working size
    AllocationScope allocations;
    for (auto _ : state) burst();
    state.counters["allocs_per_op"] =
        benchmark::Counter(static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_TweenChurn);

}  // namespace
}  // namespace lh::bench

BENCHMARK_MAIN();
