// One whole simulated frame of the game scene, headless (no drawing): the flow, an 80-particle
// hand steered by the autoplay bot through the on-screen joystick, rope, physics, triggers,
// tweens and UI, on a benchmark level of 60 staff that is not one of the game's levels.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "bench/support/AllocationCounter.h"
#include "engine/loop/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "game/GameContent.h"
#include "framework/core/PoolsManager.h"
#include "game/economy/Coin.h"
#include "game/economy/CrashParticle.h"
#include "game/economy/InGameCoinImage.h"
#include "game/economy/Staff.h"
#include "game/economy/StaffRewardInfo.h"
#include "game/flow/GenerationManager.h"
#include "game/flow/Level.h"
#include "game/flow/PlayerManager.h"

namespace lh {
namespace {

// The benchmark level: the generated level's table and triggers, its own staff and counting
// replaced by 60 skittles in a grid (the game's levels hold 8 to 30) under a Level of their own.
Level* MakeBenchmarkLevel(Level& generated) {
    std::vector<Staff*> own;
    generated.GetEntity().GetComponentsInChildren<Staff>(own);
    for (Staff* s : own) World::Destroy(&s->GetEntity());
    World::Destroy(&generated);
    Entity* root = Entity::Create("BenchLevel", Entity::Options{.active = false});
    const int staffLayer = Layers::NameToLayer("Staff");
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 6; ++column) {
            Entity* e = Entity::Create("BenchSkittle",
                                       Entity::Options{.parent = &root->GetTransform(), .layer = staffLayer});
            e->GetTransform().SetPosition({-3.0f + 1.2f * static_cast<float>(column), 0.5f,
                                           -3.2f + 0.9f * static_cast<float>(row)});
            e->GetTransform().SetLocalScale({0.45f, 0.5f, 0.45f});
            e->AddComponent<MeshFilter>()->SetPrimitive(PrimitiveType::Cylinder);
            e->AddComponent<MeshRenderer>();
            e->AddComponent<CapsuleCollider>();
            e->AddComponent<Rigidbody>()->SetMass(0.4f);
            e->AddComponent<Staff>()->reward = 5;
        }
    Level* level = root->AddComponent<Level>();
    root->SetActive(true);
    return level;
}

// A place to stop a debugger at: the measured frames start after it.
[[gnu::noinline]] void MeasuredFramesStart() { benchmark::ClobberMemory(); }

void BM_GameFrame(benchmark::State& state) {
    // In memory when the machine has it: the store's durable flush of each coin change is a disk
    // matter, not the frame's work.
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    const std::string save = (base / "longhand-game-bench").string();
    std::filesystem::remove_all(save);
    EngineConfig config;
    config.contentDir = Engine::DefaultContentDir();
    config.saveDir = save;
    Engine engine(config);
    InstallGame(engine);
    if (LoadResult r = engine.Start("scenes/Game.json"); !r.IsOk()) {
        state.SkipWithError(r.Error().c_str());
        return;
    }
    app::Autoplay bot(engine, app::AutoplaySettings{1, 0, false});
    engine.StepFrames(2);  // the first reset builds the level
    const GenerationManager* generation = GenerationManager::GetInstance();
    Level* generated = generation ? generation->GetSpawnedLevel() : nullptr;
    Hand* hand = PlayerManager::GetInstance() ? PlayerManager::GetInstance()->GetPlayer() : nullptr;
    if (!generated || !hand) {
        state.SkipWithError("the game scene has no level or no hand");
        return;
    }
    Level* level = MakeBenchmarkLevel(*generated);
    // What a level's start warms: one of each per-staff effect for every staff, so that staff
    // falling in a burst never copy a template mid-play.
    const size_t staffCount = static_cast<size_t>(level->GetStaffCount());
    PoolsManager::Prewarm<StaffRewardInfo>(staffCount);
    PoolsManager::Prewarm<CrashParticle>(staffCount);
    PoolsManager::Prewarm<Coin>(staffCount);
    PoolsManager::Prewarm<InGameCoinImage>(staffCount);
    // A hand of 80 particles, kept at that length throughout.
    const Rope* rope = hand->rope.Get();
    const float longest =
        rope->RestLength() + static_cast<float>(80 - rope->ActiveParticleCount()) * rope->SegmentLength();
    engine.StepFrames(60);  // the bot starts the game
    hand->minLength = hand->maxLength = longest;
    hand->TrySetHandLength(longest);
    engine.StepFrames(300);  // pools, contact lists and the bot's scratch warm up
    MeasuredFramesStart();
    bench::AllocationScope allocs;
    int64_t frames = 0;
    for (auto _ : state) {
        engine.Step(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs.Count()) / static_cast<double>(frames);
    state.counters["particles"] = hand->GetHandPointsCount();
    state.counters["staff_standing"] = level->GetStaffCount();
}
BENCHMARK(BM_GameFrame)->Iterations(1200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lh

BENCHMARK_MAIN();
