/*
 * Runs whole frames of the engine and checks what happens in them. Probe components and a probe
 * system write to one shared list, which shows the order of the phases. Other tests count physics
 * steps against scaled time, replay a script of focus and pause events, and follow stored values
 * to disk and through a restart. The last one makes engines one after the other to see that layer
 * names and audio settings go back to their defaults.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <filesystem>
#include "engine/audio/AudioMixer.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Layers.h"
#include "engine/store/KeyValueStore.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

// Both probes append here, so the list shows how component and system calls interleave. A test
// clears it before the frame it wants to look at.
std::vector<std::string> g_order;

class PhaseProbe : public Component {
public:
    // Counted apart from g_order, so a test can compare the number of steps over several frames.
    int steps = 0;
    std::vector<bool> focus, pause;

protected:
    void OnPhysicsStep() override {
        ++steps;
        g_order.push_back("step");
    }
    void OnFrame() override { g_order.push_back("frame"); }
    void OnLateFrame() override { g_order.push_back("late"); }
    void OnApplicationFocus(bool f) override { focus.push_back(f); }
    void OnApplicationPause(bool p) override { pause.push_back(p); }
};

class SystemProbe : public EngineSystem {
public:
    void BeginFrame() override { g_order.push_back("sys:begin"); }
    void FixedStep(float) override { g_order.push_back("sys:fixed"); }
    void Update(float, float) override { g_order.push_back("sys:update"); }
    void LateUpdate(float, float) override { g_order.push_back("sys:late"); }
    void Render() override { g_order.push_back("sys:render"); }
    void EndFrame() override { g_order.push_back("sys:end"); }
};

using EngineLoop = test::EngineFixture;

TEST_F(EngineLoop, FramePhasesRunInOrder) {
    SystemProbe sys;
    GetEngine().AddSystem(&sys);
    Entity::Create("p")->AddComponent<PhaseProbe>();
    StepFrames(1);  // the first frame starts the component; its OnPhysicsStep waits for that
    g_order.clear();
    StepFrames(1);
    // In each phase the components run before the systems: "step" before "sys:fixed", "frame"
    // before "sys:update", "late" before "sys:late".
    EXPECT_EQ(g_order, (std::vector<std::string>{"sys:begin", "step", "sys:fixed", "frame", "sys:update",
                                                 "late", "sys:late", "sys:render", "sys:end"}));
    // The engine holds a pointer to this local object and outlives the test body, so the probe has
    // to be taken out before it goes.
    GetEngine().RemoveSystem(&sys);
}

TEST_F(EngineLoop, FixedStepsFollowScaledTime) {
    PhaseProbe* p = Entity::Create("p")->AddComponent<PhaseProbe>();
    StepFrames(1);
    // The counts below are relative to this one, so the frame that started the component does not
    // matter.
    int base = p->steps;
    // Two frames of 1/30 s give four steps of 1/60 s.
    GetEngine().StepFrames(2, 1.0f / 30.0f);
    EXPECT_EQ(p->steps - base, 4);
    Time::SetTimeScale(0.5f);
    StepFrames(4);
    // Four frames of 1/60 s at half speed make 2/60 s, which is two more steps: 4 + 2 = 6.
    EXPECT_EQ(p->steps - base, 6);
    Time::SetTimeScale(0.0f);
    StepFrames(10);
    EXPECT_EQ(p->steps - base, 6) << "a time scale of 0 stops physics";
    // A very long frame is capped instead of snowballing.
    Time::SetTimeScale(1.0f);
    // Uncapped, 10 s would ask for 600 steps of 1/60 s in one frame. The limit in the config
    // decides instead.
    GetEngine().Step(10.0f);
    EXPECT_EQ(p->steps - base, 6 + GetEngine().Config().maxFixedStepsPerFrame);
}

TEST_F(EngineLoop, ScriptedFocusAndPauseReachComponentsAndReleaseInput) {
    PhaseProbe* p = Entity::Create("p")->AddComponent<PhaseProbe>();
    ScriptedInputSource script;
    // Frame numbers in the script match the engine's own count, which begins at 1, so each
    // StepFrames call below plays the lines for the frames it runs.
    ASSERT_TRUE(script.LoadText(R"({"frame": 1, "type": "down", "x": 100, "y": 1900, "finger": 0}
{"frame": 2, "type": "focus_lost"}
{"frame": 3, "type": "focus_gained"}
{"frame": 3, "type": "pause"}
{"frame": 4, "type": "resume"})",
                                "test.jsonl").IsOk());
    GetEngine().GetInputPump().SetScript(&script);
    StepFrames(1);
    EXPECT_TRUE(Input::GetPointerButton());
    // Window coordinates have y down; screen coordinates have y up.
    EXPECT_TRUE(Vector2::Approximately(Input::PointerPosition(), {100, 20}));
    StepFrames(1);
    EXPECT_FALSE(Application::IsFocused());
    EXPECT_FALSE(Input::GetPointerButton()) << "losing focus lets go of the pointer";
    // Runs frames 3 and 4 together. Focus returns and the pause begins in frame 3, and the resume
    // follows in frame 4.
    StepFrames(2);
    EXPECT_EQ(p->focus, (std::vector<bool>{false, true}));
    EXPECT_EQ(p->pause, (std::vector<bool>{true, false}));
    // The pump holds a pointer to the local script, so it is detached before the script goes out
    // of scope.
    GetEngine().GetInputPump().SetScript(nullptr);
}

}  // namespace
}  // namespace lh

namespace lh {
namespace {

TEST_F(EngineLoop, StoreWritesReachDiskAtFrameEndAndSurviveARestart) {
    ASSERT_TRUE(GetEngine().Start().IsOk());
    KeyValueStore::Main().SetInt("coins", 250);
    std::string path = KeyValueStore::Main().Path();
    ASSERT_FALSE(path.empty());
    EXPECT_FALSE(std::filesystem::exists(path)) << "nothing is written before the frame ends";
    StepFrames(1);
    EXPECT_TRUE(std::filesystem::exists(path));
    // The mask keeps the permission bits, which must be exactly read and write for the owner, with
    // nothing for group or others.
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    MakeEngine();  // a restart on the same save folder
    // Changes and clears the new engine's store before Start opens the folder. The 250 read
    // afterwards must therefore come from the file.
    KeyValueStore::Main().SetInt("coins", 0);
    KeyValueStore::Main().DeleteAll();
    ASSERT_TRUE(GetEngine().Start().IsOk());
    EXPECT_EQ(KeyValueStore::Main().GetInt("coins"), 250);
}

// Two engines one after the other in one process (as tests make them): the second starts from
// the defaults, not from the first one's project layers or mix.
TEST_F(EngineLoop, TheNextEngineDoesNotInheritTheLayersOrTheMixOfTheLastOne) {
    // Adds a layer 8 and renames layer 5, so the test covers both an extra name and a replaced
    // default.
    const std::string project = Temp().Write("content/project.json", R"({"layers": {"8": "Hand", "5": "Screens"}})");
    MakeEngine();
    ASSERT_TRUE(GetEngine().Start().IsOk());
    // Confirms that the project file took effect; without this the checks after the restart would
    // pass for no reason.
    ASSERT_EQ(Layers::NameToLayer("Hand"), 8);
    AudioMixer::SetMasterVolume(0.25f);
    AudioMixer::SetPaused(true);

    // With the file gone, the names could come back only by being carried over from the engine
    // before.
    std::filesystem::remove(project);
    MakeEngine();
    ASSERT_TRUE(GetEngine().Start().IsOk());
    EXPECT_EQ(Layers::NameToLayer("Hand"), -1);
    EXPECT_EQ(Layers::LayerToName(5), "UI");
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(AudioMixer::MasterVolume(), 1.0f);
    EXPECT_FALSE(AudioMixer::IsPaused());
}

}  // namespace
}  // namespace lh
