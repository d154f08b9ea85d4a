#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

using test::ConfigIn;

// Runs one action from the hook it is given, once.
class Hooked : public Component {
public:
    std::string hook;
    std::function<void()> action;

protected:
    void OnCreate() override { Run("OnCreate"); }
    void OnEnable() override { Run("OnEnable"); }
    void OnStart() override { Run("OnStart"); }
    void OnFrame() override { Run("OnFrame"); }
    void OnDisable() override { Run("OnDisable"); }
    void OnDestroy() override { Run("OnDestroy"); }

private:
    void Run(const char* name) {
        if (hook != name || !action) return;
        auto run = std::move(action);
        action = nullptr;
        run();
    }
};

// What the running engine reads from its hook once another engine has come (and maybe gone)
// inside the hook.
struct Seen {
    Engine* engine = nullptr;
    World* world = nullptr;
    int64_t frame = -1;
    int layer = -2;
};

Seen Look() {
    return {Engine::Current(), World::HasCurrent() ? &World::Current() : nullptr, Time::FrameCount(),
            Layers::NameToLayer("Outer")};
}

class NestedEngineTest : public test::EngineFixture {};

// Runs one queued action per frame, from its own OnFrame: inside the stepping engine's call.
class Driver : public Component {
public:
    std::vector<std::function<void()>> actions;

protected:
    void OnFrame() override {
        if (actions.empty()) return;
        auto next = std::move(actions.front());
        actions.erase(actions.begin());
        next();
    }
};

// Each hook of a component of the stepping engine makes a second engine, and either destroys it
// again within the hook or keeps it; a third engine, newer than the stepping one, may be alive
// too. Whatever happens in the hook, the rest of the hook and of the frame belong to the
// stepping engine.
TEST_F(NestedEngineTest, AnEngineMadeInsideAHookLeavesTheSteppingEngineCurrent) {
    Temp().Write("content/project.json", R"({"layers": {"9": "Outer"}})");
    ASSERT_TRUE(GetEngine().Start().IsOk());
    Engine& outer = GetEngine();
    auto* driver = Entity::Create("Driver")->AddComponent<Driver>();
    StepFrames(2);
    for (const char* hook : {"OnCreate", "OnEnable", "OnStart", "OnFrame", "OnDisable", "OnDestroy"})
        for (bool keepInner : {false, true})
            for (bool newerAlive : {false, true}) {
                SCOPED_TRACE(std::string(hook) + (keepInner ? ", kept" : ", destroyed") +
                             (newerAlive ? ", a newer engine alive" : ""));
                std::unique_ptr<Engine> newer;
                if (newerAlive) newer = std::make_unique<Engine>(ConfigIn(Temp(), "newer"));
                std::unique_ptr<Engine> inner;
                Seen seen;
                Entity* host = nullptr;
                driver->actions = {
                    [&] {
                        host = Entity::Create("Host", {.active = false});
                        auto* h = host->AddComponent<Hooked>();
                        h->hook = hook;
                        h->action = [&] {
                            inner = std::make_unique<Engine>(ConfigIn(Temp(), "inner"));
                            if (!keepInner) inner.reset();
                            seen = Look();
                        };
                        host->SetActive(true);
                    },
                    [] {},
                    [&] { host->SetActive(false); },
                    [&] { World::Destroy(host); },
                };
                outer.StepFrames(5);
                EXPECT_EQ(seen.engine, &outer);
                EXPECT_EQ(seen.world, &outer.GetWorld());
                EXPECT_EQ(seen.layer, 9) << "the stepping engine's layers";
                EXPECT_GT(seen.frame, 2) << "the stepping engine's clock";
                inner.reset();
                newer.reset();
                EXPECT_EQ(Engine::Current(), &outer);
            }
}

// The same from the hooks an engine's own destruction runs (its objects' OnDisable and
// OnDestroy): the rest of that destruction stays in the engine going.
TEST_F(NestedEngineTest, AnEngineMadeInsideTheHookOfAnEngineBeingDestroyedLeavesThatOneCurrent) {
    for (const char* hook : {"OnDisable", "OnDestroy"})
        for (bool keepInner : {false, true})
            for (bool newerAlive : {false, true}) {
                SCOPED_TRACE(std::string(hook) + (keepInner ? ", kept" : ", destroyed") +
                             (newerAlive ? ", a newer engine alive" : ""));
                MakeEngine();
                ASSERT_TRUE(GetEngine().Start().IsOk());
                Engine* going = &GetEngine();
                std::unique_ptr<Engine> newer;
                if (newerAlive) newer = std::make_unique<Engine>(ConfigIn(Temp(), "newer"));
                std::unique_ptr<Engine> inner;
                Seen seen;
                {
                    EngineContext::Scope build(going->Context());
                    for (const char* name : {"Later", "Host", "Earlier"}) {
                        auto* h = Entity::Create(name)->AddComponent<Hooked>();
                        if (std::string(name) != "Host") continue;
                        h->hook = hook;
                        h->action = [&] {
                            inner = std::make_unique<Engine>(ConfigIn(Temp(), "inner"));
                            if (!keepInner) inner.reset();
                            seen = Look();
                        };
                    }
                }
                DestroyEngine();
                EXPECT_EQ(seen.engine, going);
                inner.reset();
                newer.reset();
            }
}

// A whole engine run from another's hook (a tool or test harness doing so) behaves as one run on
// its own: its start loads its scene at once and its frames run, and the outer frame carries on.
TEST_F(NestedEngineTest, AnEngineRunInsideAHookLoadsItsSceneAtOnce) {
    Temp().Write("content/scenes/Inner.json", R"({"scene": "Inner", "objects": [{"name": "InnerThing"}]})");
    ASSERT_TRUE(GetEngine().Start().IsOk());
    bool started = false, hadScene = false;
    int64_t innerFrames = -1;
    auto* driver = Entity::Create("Driver")->AddComponent<Driver>();
    driver->actions = {[&] {
        Engine inner(ConfigIn(Temp(), "inner"));
        started = inner.Start("Inner.json").IsOk();
        hadScene = inner.GetWorld().FindEntity("InnerThing") != nullptr;
        inner.StepFrames(3);
        innerFrames = inner.FrameCount();
    }};
    StepFrames(2);
    EXPECT_TRUE(started);
    EXPECT_TRUE(hadScene) << "the scene was built by Start, not put off to a frame that never came";
    EXPECT_EQ(innerFrames, 3);
    EXPECT_EQ(GetEngine().FrameCount(), 2);
}

// An engine destroyed from its own hook, or from a hook of an engine run inside one of its
// hooks, would go on stepping freed memory: that is stopped as the bug it is.
TEST_F(NestedEngineTest, AnEngineDestroyedInsideItsOwnCallIsStopped) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (bool fromInner : {false, true}) {
        SCOPED_TRACE(fromInner ? "from an inner engine's hook" : "from its own hook");
        EXPECT_DEATH(
            {
                ASSERT_TRUE(GetEngine().Start().IsOk());
                auto* driver = Entity::Create("Driver")->AddComponent<Driver>();
                driver->actions = {[&] {
                    if (!fromInner) {
                        DestroyEngine();
                        return;
                    }
                    Engine inner(ConfigIn(Temp(), "inner"));
                    {
                        EngineContext::Scope build(inner.Context());
                        Entity::Create("InnerDriver")->AddComponent<Driver>()->actions = {
                            [&] { DestroyEngine(); }};
                    }
                    inner.StepFrames(1);
                }};
                StepFrames(1);
            },
            "IsRunning");
    }
}

}  // namespace
}  // namespace lh
