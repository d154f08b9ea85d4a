// The frame loop against bad clocks, shutdown order, shared save folders and missing homes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "engine/analytics/AnalyticsClient.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

using EngineRobustness = test::EngineFixture;

// Counts the physics steps that reach a component, which shows whether simulated time moved on.
class StepCounter : public Component {
public:
    int steps = 0;

protected:
    void OnPhysicsStep() override { ++steps; }
};

TEST_F(EngineRobustness, ABadFrameDeltaCountsAsNoTimeAndPhysicsGoesOn) {
    auto* counter = Entity::Create("c")->AddComponent<StepCounter>();
    CapturingLogSink log;
    // The three bad frames also serve as the frame in which the component starts. The three good
    // frames after them therefore give exactly three steps.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1.0f})
        GetEngine().Step(bad);
    EXPECT_EQ(counter->steps, 0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "frame delta"), 1) << "said once, not every frame";
    StepFrames(3);
    EXPECT_EQ(counter->steps, 3);
    // A NaN or infinity added to the running time once would stay in it for good, so a finite
    // value shows that none got in.
    EXPECT_TRUE(std::isfinite(Time::SinceStart()));
}

// Saves what it holds when it goes, as a score keeper does at exit.
class SavesOnTheWayOut : public Component {
protected:
    // Each callback writes its own key, so the test can tell which of the two writes was lost.
    void OnDisable() override { KeyValueStore::Main().SetInt("disabled", 1); }
    void OnDestroy() override { KeyValueStore::Main().SetInt("destroyed", 2); }
};

TEST_F(EngineRobustness, WritesMadeAsObjectsGoAtShutdownReachTheDisk) {
    const std::string save = Temp().Path() + "/save";
    ASSERT_TRUE(GetEngine().Start().IsOk());
    Entity::Create("keeper")->AddComponent<SavesOnTheWayOut>();
    // Runs a frame so that the component has started before the shutdown takes it away.
    StepFrames(1);
    GetEngine().Shutdown();
    // The next engine gets a different save folder, so it has no part in what is read back from
    // the first one.
    EngineConfig other;
    other.saveDir = Temp().Path() + "/other";
    MakeEngine(other);  // the first engine ends here
    // A separate store that reads the folder from disk; the values cannot come from the memory of
    // the first engine's store.
    KeyValueStore reread;
    ASSERT_TRUE(reread.Open(save).IsOk());
    EXPECT_EQ(reread.GetInt("disabled"), 1);
    EXPECT_EQ(reread.GetInt("destroyed"), 2);
}

TEST_F(EngineRobustness, TheSaveSystemCountsOnlyFlushesThatWrote) {
    ASSERT_TRUE(GetEngine().Start().IsOk());
    StepFrames(2);
    // Taken after two frames, so writes caused by starting up are not counted below.
    const uint64_t quiet = GetEngine().GetSaveSystem().Writes();
    StepFrames(3);
    EXPECT_EQ(GetEngine().GetSaveSystem().Writes(), quiet) << "quiet frames write nothing";
    KeyValueStore::Main().SetInt("coins", 7);
    StepFrames(1);
    EXPECT_EQ(GetEngine().GetSaveSystem().Writes(), quiet + 1);
    AnalyticsClient::Main().SendProgressionEvent(ProgressionStatus::Start, "level_001");
    // Two frames follow the event but the count rises by one, so the second frame must not write
    // it again.
    StepFrames(2);
    EXPECT_EQ(GetEngine().GetSaveSystem().Writes(), quiet + 2) << "an analytics event is written once";
}

TEST_F(EngineRobustness, ASecondGameOnTheSameSaveFolderIsRefusedClearly) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser build has no folder lock";
#endif
    ASSERT_TRUE(GetEngine().Start().IsOk());
    EngineConfig same;
    same.contentDir = Temp().Path() + "/content";
    same.saveDir = Temp().Path() + "/save";
    // Making a second engine on the same folder is allowed; it is Start that has to fail.
    std::optional<Engine> second(std::in_place, same);
    LoadResult r = second->Start();
    EXPECT_NE(r.Error().find("is in use by another running game; give each game its own --save-dir"),
              std::string::npos)
        << r.Error();
    second.reset();
    GetEngine().GetWorld().MakeCurrent();

    // Once the first game ends the folder is free again.
    MakeEngine();
    EXPECT_TRUE(GetEngine().Start().IsOk());
}

// Sets or clears an environment variable for one scope.
class EnvOverride {
public:
    // Copies the old value into a string, because the pointer from getenv may become invalid once
    // the variable changes. An empty optional means the variable was not set, which differs from
    // set to an empty text. A null `value` unsets the variable. The name is kept as a pointer, so
    // it must outlive the object; the callers pass literals.
    EnvOverride(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvOverride() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would restore the old value a second time, at the end of its own scope.
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SaveFolder, DefaultFollowsTheBaseDirectoryRulesAndIsEmptyWithoutAHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // XDG_DATA_HOME counts only as an absolute path: a relative or empty value falls back to HOME,
    // as if it were unset. HOME must be absolute too, so "relative" there gives an empty result.
    const Case cases[] = {
        {"/data", "/home/ann", "/data/longhand"},
        {"relative", "/home/ann", "/home/ann/.local/share/longhand"},
        {nullptr, "/home/ann", "/home/ann/.local/share/longhand"},
        {"", "/home/ann", "/home/ann/.local/share/longhand"},
        {nullptr, nullptr, ""},
        {nullptr, "relative", ""},
    };
    for (const Case& c : cases) {
        // Both overrides end with each pass of the loop, so one case does not see the variables of
        // another.
        EnvOverride xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
        EXPECT_EQ(Application::DefaultSaveDirectory(), c.expected)
            << (c.xdg ? c.xdg : "(unset)") << ", " << (c.home ? c.home : "(unset)");
    }
}

TEST(SaveFolder, WithoutOneTheEngineRefusesToStart) {
    // With both variables unset and no saveDir in the config, there is nothing to derive a folder
    // from. The engine can still be made, and Start reports the problem together with the option
    // that solves it.
    EnvOverride xdg("XDG_DATA_HOME", nullptr), home("HOME", nullptr);
    test::TempDir temp;
    EngineConfig config;
    config.contentDir = temp.Path();
    Engine engine(config);
    LoadResult r = engine.Start();
    EXPECT_NE(r.Error().find("no save folder"), std::string::npos) << r.Error();
    EXPECT_NE(r.Error().find("--save-dir"), std::string::npos) << r.Error();
}

}  // namespace
}  // namespace lh
