/*
 * Checks which engine's state is current and what remains of an engine once it is gone. Static
 * calls such as Time, Layers and World::Current() read the context of the running engine, else
 * that of the newest live one, else a default context. The tests dirty this state, end the engine
 * and make another, then compare what the new one reads with the defaults. They also keep handles
 * and objects past their engine, and nest engines to see when process-wide fields are reset.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/content/Asset.h"
#include "engine/content/ResourceStore.h"
#include "engine/core/Application.h"
#include "engine/core/EngineEndReset.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLines.h"
#include "engine/scene/Layers.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

// A process-wide field of the kind game classes keep, registered as they do.
int g_gameFlag = 0;
const EngineEndReset kGameFlagReset{g_gameFlag};

using test::ConfigIn;

// Remembers, each frame, which engine and which clock its engine's frame saw.
class FrameProbe : public EngineSystem {
public:
    void Update(float, float) override {
        engines.push_back(Engine::Current());
        frames.push_back(Time::FrameCount());
    }
    std::vector<Engine*> engines;
    std::vector<int64_t> frames;
};

class EngineContextTest : public test::EngineFixture {};

// What one engine leaves behind, and how the next one must read it: as if it were the first.
struct Leftover {
    // Label printed when the check fails. `leave` changes the state under the first engine, and
    // `fresh` must return true under the second.
    const char* what;
    std::function<void()> leave;
    std::function<bool()> fresh;
};

TEST_F(EngineContextTest, TheNextEngineSeesNothingOfTheLastOne) {
    Temp().Write("content/project.json", R"({"layers": {"8": "Hand"}})");
    // Start reads project.json, which names layer 8 "Hand". That is why the layer entry below has
    // an empty `leave`.
    ASSERT_TRUE(GetEngine().Start().IsOk());
    const std::vector<Leftover> leftovers = {
        {"layer names", [] {},
         [] { return Layers::NameToLayer("Hand") == -1 && Layers::LayerToName(5) == "UI"; }},
        {"time", [] { Time::SetTimeScale(0.5f); },
         [] { return Time::FrameCount() == 0 && Time::TimeScale() == 1.0f && Time::SinceStart() == 0.0; }},
        {"held input",
         [] {
             Input::Apply({0, InputEventType::Down, {10, 10}, 0, Key::None});
             Input::Apply({0, InputEventType::KeyDown, {}, 0, Key::Space});
         },
         [] { return !Input::GetPointerButton() && Input::TouchCount() == 0 && !Input::GetKey(Key::Space); }},
        {"application facts", [] { Application::SetTargetFrameRate(30); },
         [] { return Application::TargetFrameRate() == -1; }},
        {"the mix", [] { AudioMixer::SetMasterVolume(0.25f); },
         [] { return AudioMixer::MasterVolume() == 1.0f; }},
        {"enabled cameras", [] { Entity::Create("Eye")->AddComponent<Camera>(); },
         [] { return Camera::AllCameras().empty(); }},
        {"debug lines",
         [] {
             DebugLines::DrawLine({0, 0, 0}, {1, 1, 1}, Color::White(), 10.0f, false);
         },
         [] { return DebugLines::Lines().empty(); }},
        {"a process-wide field registered for reset", [] { g_gameFlag = 7; }, [] { return g_gameFlag == 0; }},
    };
    for (const Leftover& l : leftovers) l.leave();
    // Moves the generator one draw past its seed, so the comparison at the end would notice if it
    // carried on from here.
    Random::Global().NextUInt();
    StepFrames(3);
    Ref<Entity> first(Entity::Create("First"));
    // Taken now because MakeEngine replaces the engine this world belongs to.
    const uint32_t firstWorld = GetEngine().Context().WorldId();

    // With the file still there, the second engine would load "Hand" from it, and the layer check
    // could not tell that from a leftover.
    std::filesystem::remove(Temp().Path() + "/content/project.json");
    MakeEngine();
    ASSERT_TRUE(GetEngine().Start().IsOk());
    for (const Leftover& l : leftovers) EXPECT_TRUE(l.fresh()) << l.what;
    EXPECT_NE(GetEngine().Context().WorldId(), firstWorld);

    // The new table reuses the slot the old entity had, with the same generation: only the
    // world id tells the handle apart.
    const Object* sameSlot = nullptr;
    // An entity and its transform each have a handle of their own, so both are compared with the
    // old slot. The limit keeps the search from running on if the slot is not used again.
    for (int i = 0; i < 100 && !sameSlot; ++i) {
        Entity* e = Entity::Create("Filler");
        for (const Object* o :
             {static_cast<const Object*>(e), static_cast<const Object*>(&e->GetTransform())})
            if (o->Handle().slot == first.Handle().slot) sameSlot = o;
    }
    ASSERT_NE(sameSlot, nullptr);
    EXPECT_EQ(sameSlot->Handle().generation, first.Handle().generation);
    EXPECT_EQ(first.Get(), nullptr) << "a handle of the last engine resolves to nothing";
    EXPECT_TRUE(first.IsEmpty());
    // A new generator with the same seed gives the first draw of the sequence, and the global one
    // must match it.
    Random reseeded(GetEngine().Config().seed);
    EXPECT_EQ(Random::Global().NextUInt(), reseeded.NextUInt()) << "the generator starts from the seed";
}

TEST_F(EngineContextTest, WithinOneEngineNothingIsResetAndOnlyTheLastEngineToGoResets) {
    ASSERT_TRUE(GetEngine().Start().IsOk());
    g_gameFlag = 4;
    StepFrames(2);
    ASSERT_TRUE(
        GetEngine()
            .LoadScene(Temp().Write("content/scenes/Empty.json", R"({"scene": "Empty", "objects": []})"))
            .IsOk());
    EXPECT_EQ(g_gameFlag, 4) << "frames and scene loads keep process-wide fields";

    {
        // This engine is made and destroyed while the fixture's engine lives, so neither step may
        // reset the registered fields.
        Engine inner(ConfigIn(Temp(), "inner"));
        EXPECT_EQ(g_gameFlag, 4) << "another engine shares the process's fields while both live";
    }
    EXPECT_EQ(g_gameFlag, 4) << "the outer engine still runs: its fields stay";
    DestroyEngine();
    EXPECT_EQ(g_gameFlag, 0) << "the last engine to go resets them";
}

TEST(EngineContextRule, CurrentIsTheRunningEnginesElseTheNewestLiveElseTheDefault) {
    test::TempDir temp;
    // The checks on the default context hold only with no live engine, so the test uses no fixture
    // and stops if an earlier engine is still around.
    ASSERT_EQ(EngineContext::LiveCount(), 0);
    EXPECT_EQ(&EngineContext::Current(), &EngineContext::Default());
    EXPECT_EQ(Engine::Current(), nullptr);
    // With no engine alive, this writes to the default context. The name must be hidden while
    // engines live and be back once they are gone.
    Layers::SetName(9, "EngineLess");

    auto older = std::make_unique<Engine>(ConfigIn(temp, "older"));
    FrameProbe olderProbe;
    older->AddSystem(&olderProbe);
    EXPECT_EQ(Engine::Current(), older.get());
    EXPECT_EQ(Layers::NameToLayer("EngineLess"), -1) << "an engine does not read the default context";
    // The optional holds the engine in place, so its address is stable for the comparisons, and
    // reset() ends it at a chosen moment.
    std::optional<Engine> newer(std::in_place, ConfigIn(temp, "newer"));
    EXPECT_EQ(Engine::Current(), &*newer);
    EXPECT_EQ(&World::Current(), &newer->GetWorld());
    EXPECT_EQ(&TweenEngine::Current(), &newer->Tweens());

    // The older engine becomes current for the length of this call, although the newer one is
    // current before and after it. The probe records this from inside the frames.
    older->StepFrames(2);
    EXPECT_EQ(olderProbe.engines, (std::vector<Engine*>{older.get(), older.get()}))
        << "its own call: its own";
    EXPECT_EQ(olderProbe.frames, (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(Engine::Current(), &*newer) << "between calls: the newest live engine";
    EXPECT_EQ(Time::FrameCount(), 0) << "the newer engine's clock did not move";

    {
        // Within a context: the world made last (or made current last) is current, until it goes.
        World scratch;
        EXPECT_EQ(&World::Current(), &scratch);
        newer->GetWorld().MakeCurrent();
        EXPECT_EQ(&World::Current(), &newer->GetWorld());
        // Makes scratch current again, so that its end has to hand the role back to the engine's
        // own world.
        scratch.MakeCurrent();
    }
    EXPECT_EQ(&World::Current(), &newer->GetWorld());

    // The newer engine goes first, so the older one, with its clock still at 2, must take over.
    newer.reset();
    EXPECT_EQ(Engine::Current(), older.get()) << "the newest engine still alive";
    EXPECT_EQ(Time::FrameCount(), 2);
    EXPECT_EQ(ResourceStore::Main(), &older->Resources());
    older.reset();
    EXPECT_EQ(&EngineContext::Current(), &EngineContext::Default());
    EXPECT_EQ(Engine::Current(), nullptr);
    EXPECT_EQ(Layers::NameToLayer("EngineLess"), 9) << "the default context kept what engine-less code set";
    // The default context outlives this test, so the name is cleared for the tests that follow.
    Layers::Reset();
}

TEST(EngineContextObjects, AnObjectKeptPastItsEngineReadsAsGoneAndGoesQuietly) {
    test::TempDir temp;
    auto engine = std::make_unique<Engine>(ConfigIn(temp, "save"));
    auto kept = std::make_unique<Asset>();  // made in the engine, owned past it (a fixture's asset)
    const Ref<Asset> handle(kept.get());
    const size_t liveInEngine = Object::LiveCount();
    engine.reset();
    EXPECT_TRUE(handle.IsEmpty());
    auto next = std::make_unique<Engine>(ConfigIn(temp, "save"));
    // Counted with the second engine alive and before the kept asset goes, so a count lowered in
    // the wrong table would show.
    const size_t liveInNext = Object::LiveCount();
    kept.reset();  // its table went with the first engine: nothing of the next one is touched
    EXPECT_EQ(Object::LiveCount(), liveInNext);
    // Shows that the count did include live objects while the first engine ran, so the comparison
    // above is not between counters that stay at zero.
    EXPECT_GT(liveInEngine, 0u);
}

}  // namespace
}  // namespace lh
