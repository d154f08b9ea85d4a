/*
 * Drives the developer panel as a whole: a temporary scene is built from the panel templates, the
 * engine runs it frame by frame, and the tests read back what the panel did. The fixture replaces
 * the game hooks with a level count and a coin counter, and records the events that a level jump
 * raises. Those events, the time scale, the input state and the game hooks are shared beyond one
 * test, so SetUp and TearDown have to set and restore them in pairs. Queued input takes effect
 * only once frames are stepped.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "framework/core/Events.h"
#include "framework/devtools/BuildNumber.h"
#include "framework/devtools/DevPanel.h"
#include "framework/devtools/DevPanelGame.h"
#include "framework/devtools/DevPanelHideable.h"
#include "framework/devtools/DevPanelManager.h"
#include "framework/devtools/FPSDisplay.h"
#include "game/GameContent.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

// The order of the reset requests a level jump raises.
struct Requests {
    // Static because the handlers are plain functions with no object to write to. The contents
    // outlive a test, so SetUp empties them.
    static inline std::vector<std::string> seen;
    static inline int storedLevelAtReset = -1;
    static void OnResetAvailable() { seen.push_back("ResetAvailable"); }
    static void OnRequestReset() {
        seen.push_back("RequestReset");
        // Reads the store at the moment of the request, so a level stored only afterwards would
        // show up as the -1 default.
        storedLevelAtReset = KeyValueStore::Main().GetInt("level", -1);
    }
    static void OnResume() { seen.push_back("Resume"); }
};

// The shipped panel templates under a canvas of a test scene, with a game of 7 levels.
class DevPanelTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Input state is static, so fingers or keys left held by an earlier test could otherwise
        // count in this one.
        Input::Reset();
        // Tests run from the source root; the shipped templates, in a content folder of our own.
        for (const char* f :
             {"DevPanel", "DevPanelLevelButton", "DevPanelManager", "LogSettings", "Set.Solid"}) {
            std::ifstream in(std::string("content/resources/") + f + ".json");
            ASSERT_TRUE(in) << f;
            std::stringstream text;
            text << in.rdbuf();
            Temp().Write(std::string("content/resources/") + f + ".json", text.str());
        }
        // Overlay starts active and Hidden starts inactive, so a pause followed by a resume can
        // show which of the two comes back.
        Temp().Write("content/scenes/S.json", R"({"scene": "S", "objects": [
            {"name": "Canvas", "layer": "UI", "rect": {}, "components": [{"type": "Canvas"}, {"type": "CanvasManager"}],
             "children": [{"name": "DevPanel", "template": "DevPanel"}]},
            {"name": "Overlay", "components": [{"type": "DevPanelHideable"}]},
            {"name": "Hidden", "active": false, "components": [{"type": "DevPanelHideable"}]},
            {"name": "DevPanelManager", "template": "DevPanelManager"}]})");
        // The copy is taken before the installation and the overrides below, so TearDown puts back
        // what was there before the test.
        savedGame_ = DevPanelGame::Current();
        InstallGame(GetEngine());
        ASSERT_TRUE(GetEngine().Start().IsOk());
        // The overrides follow InstallGame so that they have the last word, and precede LoadScene
        // because the level grid is built on the panel's first activation and needs the count by
        // then.
        DevPanelGame::Current().levelsCount = [] { return 7; };
        DevPanelGame::Current().addCoins = [this](int count) { coinsAdded_ += count; };
        LoadResult r = GetEngine().LoadScene("scenes/S.json");
        ASSERT_TRUE(r.IsOk()) << r.Error();
        panel_ = World::Current().FindFirst<DevPanel>(true);
        manager_ = DevPanelManager::GetInstance();
        ASSERT_NE(panel_, nullptr);
        ASSERT_NE(manager_, nullptr);
        Requests::seen.clear();
        Requests::storedLevelAtReset = -1;
        // Subscribed only after the scene has loaded, so events raised during loading are not
        // recorded. TearDown removes them with equal handlers built from the same functions.
        Events::ResetAvailable += EventHandler<>(&Requests::OnResetAvailable);
        Events::RequestReset += EventHandler<>(&Requests::OnRequestReset);
        Events::DebugPanelRequestResume += EventHandler<>(&Requests::OnResume);
        StepFrames(2);  // the canvas manager has hidden the panel
    }
    void TearDown() override {
        Events::ResetAvailable -= EventHandler<>(&Requests::OnResetAvailable);
        Events::RequestReset -= EventHandler<>(&Requests::OnRequestReset);
        Events::DebugPanelRequestResume -= EventHandler<>(&Requests::OnResume);
        // The addCoins lambda captures this fixture, so it has to be replaced before the fixture
        // is destroyed.
        DevPanelGame::Current() = savedGame_;
        EngineFixture::TearDown();
        // A test that stops while paused would leave the static scale at 0 for the next one.
        Time::SetTimeScale(1);
        Input::Reset();
    }
    // Each finger gets its own x, so fingers 0, 1 and 2 land at 100, 150 and 200.
    void Queue(InputEventType type, int finger = 0, Key key = Key::None) {
        InputEvent e;
        e.type = type;
        e.finger = finger;
        e.key = key;
        e.position = {100.0f + 50.0f * static_cast<float>(finger), 400};
        GetEngine().GetInputPump().Queue(e);
    }
    Entity& Find(const char* name) { return *World::Current().FindEntity(name); }

    DevPanelGame savedGame_;
    DevPanel* panel_ = nullptr;
    DevPanelManager* manager_ = nullptr;
    int coinsAdded_ = 0;
};

TEST_F(DevPanelTest, ThreeFingersOrTheDKeyOpenThePanelTwoFingersDoNot) {
    EXPECT_FALSE(panel_->IsShown());
    Queue(InputEventType::Down, 0);
    Queue(InputEventType::Down, 1);
    StepFrames(2);
    EXPECT_FALSE(panel_->IsShown()) << "two fingers";
    // Asking and opening are a frame apart: the first step after the third finger sets the request
    // flag, and the second shows the panel.
    Queue(InputEventType::Down, 2);
    StepFrames(1);
    EXPECT_TRUE(manager_->IsNeedToRequestDebugPanelShow()) << "held fingers ask every frame";
    StepFrames(1);
    EXPECT_TRUE(panel_->IsShown());
    // The fingers are lifted before the key is tried, because held ones would go on asking and
    // could open the panel in its place.
    for (int f : {0, 1, 2}) Queue(InputEventType::Up, f);
    panel_->InstantHide();
    StepFrames(2);

    Queue(InputEventType::KeyDown, 0, Key::D);
    StepFrames(1);
    EXPECT_TRUE(manager_->IsNeedToRequestDebugPanelShow());
    StepFrames(1);
    EXPECT_FALSE(manager_->IsNeedToRequestDebugPanelShow()) << "a held key asks only on its first frame";
    EXPECT_TRUE(panel_->IsShown());

    // Both triggers are tried together, so neither can get past the switch. The key goes up first,
    // since only a fresh press asks.
    manager_->isDebugPanelActive = false;
    Queue(InputEventType::KeyUp, 0, Key::D);
    Queue(InputEventType::KeyDown, 0, Key::D);
    for (int f : {0, 1, 2}) Queue(InputEventType::Down, f);
    StepFrames(1);
    EXPECT_FALSE(manager_->IsNeedToRequestDebugPanelShow()) << "switched off";
}

TEST_F(DevPanelTest, SevenLevelsMakeRowsOfThreeThreeAndOneWithAnExtraRow) {
    EXPECT_EQ(panel_->LevelButtons().size(), 7u)
        << "the grid exists from the panel's first activation: the canvas manager's start-up wakes it";
    panel_->Show();
    StepFrames(1);
    const auto& buttons = panel_->LevelButtons();
    ASSERT_EQ(buttons.size(), 7u);
    const float ox = panel_->offset.x;
    const float oy = panel_->offset.y;
    // Rows measured up from the content's bottom: the last row one offset up (the extra row),
    // the first row on top; columns centred.
    const float rowY[] = {3 * oy, 3 * oy, 3 * oy, 2 * oy, 2 * oy, 2 * oy, oy};
    // Level 6 stands alone in its row yet is expected at -ox: a short row fills from the left and
    // is not centred. The y values follow (3 - i / 3) * oy in integer division, so i = 4 gives 2 *
    // oy.
    const float colX[] = {-ox, 0, ox, -ox, 0, ox, -ox};
    for (size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        DevPanelLevelButton* b = buttons[i].Get();
        // The stored level counts from 0 and the label from 1, so the last button holds 6 and
        // reads "Level 7".
        EXPECT_EQ(b->level, static_cast<int>(i));
        EXPECT_EQ(b->infoText.Get()->GetText(), "Level " + std::to_string(i + 1));
        EXPECT_NEAR(b->GetAnchoredPositionX(), colX[i], 1e-3f);
        EXPECT_NEAR(b->GetAnchoredPositionY(), rowY[i], 1e-3f);
    }
    const RectTransform* content = panel_->levelButtonScrollView.Get();
    // The top row's centre lies at 3 * oy, which leaves half an offset above it.
    EXPECT_NEAR(content->SizeDelta().y, 3.5f * oy, 1e-3f) << "three rows and the half row margins";
}

TEST_F(DevPanelTest, ALevelButtonStoresTheZeroBasedLevelThenAsksForTheResetAndHides) {
    panel_->Show();
    StepFrames(2);
    ASSERT_EQ(panel_->LevelButtons().size(), 7u);
    DevPanelLevelButton* third = panel_->LevelButtons()[2].Get();
    ASSERT_EQ(third->infoText.Get()->GetText(), "Level 3");
    // No frame is stepped before the next checks, so storing the level and raising both requests
    // must happen inside this call. Only the hiding is given frames to finish.
    third->OnPointerClick(PointerEventData{});
    EXPECT_EQ(KeyValueStore::Main().GetInt("level", -1), 2);
    EXPECT_EQ(Requests::seen, (std::vector<std::string>{"ResetAvailable", "RequestReset"}));
    EXPECT_EQ(Requests::storedLevelAtReset, 2) << "stored before the reset is asked for";
    StepFrames(2);
    EXPECT_FALSE(panel_->IsShown());
}

TEST_F(DevPanelTest, PauseFreezesTimeAndHidesOverlaysResumeRestoresExactlyThoseAndAResetUnfreezes) {
    Entity& overlay = Find("Overlay");
    Entity& hidden = *World::Current().FindEntity("Hidden");
    panel_->OnPauseGame();
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_TRUE(DevPanelManager::IsGamePaused());
    EXPECT_FALSE(overlay.ActiveSelf());
    EXPECT_FALSE(hidden.ActiveSelf());

    // A small scale other than 0 checks that the choice between the two buttons does not rest on a
    // scale of exactly 0.
    Time::SetTimeScale(0.05f);  // still "paused" for the panel
    panel_->Show();
    StepFrames(1);
    EXPECT_TRUE(panel_->resumeGameButton.Get()->GetEntity().ActiveSelf());
    EXPECT_FALSE(panel_->pauseGameButton.Get()->GetEntity().ActiveSelf());

    panel_->OnResumeGame();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(overlay.ActiveSelf());
    EXPECT_FALSE(hidden.ActiveSelf()) << "inactive before the pause, inactive after";

    panel_->OnPauseGame();
    // Drops what the earlier resume may have recorded, so an empty list after the reset means that
    // no resume event was raised.
    Requests::seen.clear();
    Events::BeforeGenerationReset.Call();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Requests::seen.empty()) << "a reset unfreezes without a resume";
    EXPECT_FALSE(overlay.ActiveSelf()) << "so the overlay waits for the next resume";
}

TEST_F(DevPanelTest, AHideableDestroyedBeforeItWasEverActiveLeavesNoHandlerBehind) {
    // Hidden was loaded inactive, so its handler is attached without the object ever being
    // enabled. A drop of exactly one shows that destroying it takes that handler off again.
    const int before = Events::DebugPanelRequestPause.SubscriberCount();
    World::DestroyImmediate(World::Current().FindEntity("Hidden"));
    EXPECT_EQ(Events::DebugPanelRequestPause.SubscriberCount(), before - 1);
    panel_->OnPauseGame();  // would reach the freed hideable
    panel_->OnResumeGame();
}

TEST_F(DevPanelTest, AddCoinsGoesThroughTheGame) {
    // Both clicks end in the fixture's lambda, which sums the amounts: 1000 + 100 = 1100.
    panel_->Click_AddCoins1000();
    panel_->Click_AddCoins100();
    EXPECT_EQ(coinsAdded_, 1100);
}

TEST_F(DevPanelTest, VersionTextAndFrameTimeReadOut) {
    Text* version =
        Find("Canvas").GetTransform().Find("DevPanel/Window/Version")->GetEntity().GetComponent<Text>();
    panel_->Show();
    StepFrames(1);
    EXPECT_EQ(version->GetText(), "v" + std::string(Application::Version()));

    FPSDisplay* fps = panel_->GetComponent<FPSDisplay>();
    ASSERT_NE(fps, nullptr);
    // These 200 frames of 20 ms make 4 seconds, long enough that the earlier frames of another
    // length no longer weigh in the reading.
    for (int i = 0; i < 200; ++i) GetEngine().StepFrames(1, 1.0f / 50.0f);
    EXPECT_STREQ(fps->Format(), "20.0 ms (50 fps)");
    // The target is a setting and not a measurement: it reads 60 although the frames ran at 50.
    EXPECT_EQ(Application::TargetFrameRate(), 60);
}

}  // namespace
}  // namespace lh
