/*
 * Runs the shipped upgrade tab, settings menu and pop-up in a small test scene, and checks their
 * texts, the stored values and the order in which they announce things. SetUp copies the templates
 * into the temp content folder, writes the price tables and scene beside them, starts the engine
 * and subscribes the recorder. A test then sets the balance through ResetWith or raises an event,
 * calls click handlers directly and steps frames where an animation needs time. The recorded list
 * is static and outlives each test, so it is cleared before use.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "framework/core/Events.h"
#include "game/GameContent.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/TimeUpgradeManager.h"
#include "game/feedback/SoundManager.h"
#include "game/screens/Settings.h"
#include "game/screens/SettingsPopUp.h"
#include "game/screens/SoundSimpleToogleButton.h"
#include "game/screens/UpgradesTab.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

// What the screens announce, in order, with the sound switch as it read at each click sound.
struct Heard {
    static inline std::vector<std::string> seen;
    static void OnShown() { seen.push_back("Shown"); }
    static void OnHidden() { seen.push_back("Hidden"); }
    static void OnRigid() { seen.push_back("Rigid"); }
    static void OnClick() {
        // The switch is read while the event is being raised, so the entry shows whether it
        // flipped before or after the click. A missing manager counts as off.
        const ISoundManager* sound = ISoundManager::GetInstance();
        seen.push_back(sound != nullptr && sound->IsEnabled() ? "Click(on)" : "Click(off)");
    }
};

// The shipped tab, menu and pop-up templates on a canvas of a test scene, with small upgrade
// tables: time costs 150 for level 2, 1500 for level 3, and stops at level 3.
class UpgradeAndSettingsScreensTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        for (const char* f :
             {"UpgradesTab", "Settings", "SettingsPopUp", "LogSettings", "Set.Round", "Set.Circle",
              "Set.Gear", "Set.Solid", "Set.SoundOn", "Set.SoundOff", "Set.VibroOn", "Set.VibroOff"})
            Copy(f);
        // Each table is indexed by level minus one: at level 1 the next price is price[1] = 150,
        // at level 2 it is price[2] = 1500, and at level 3 nothing is left to buy.
        Temp().Write("content/resources/Upgrades.json", R"({"asset": "UpgradeSettings", "fields": {
            "lengthSettings":  {"price": [0, 10, 20], "length": [1, 2, 3]},
            "timeSettings":    {"price": [0, 150, 1500], "time": [30, 40, 50]},
            "crusherSettings": {"price": [0, 10], "upgradeIndex": [0, 1]}}})");
        Temp().Write("content/scenes/S.json", R"({"scene": "S", "objects": [
            {"name": "Coins", "components": [{"type": "CoinsManager"}]},
            {"name": "Upgrades", "components": [{"type": "TimeUpgradeManager"}, {"type": "HandLengthUpgradeManager"},
                                                {"type": "CrusherUpgradeManager"}]},
            {"name": "Feedback", "components": [{"type": "SoundManager"}, {"type": "VibrationManager"}]},
            {"name": "Canvas", "layer": "UI", "rect": {}, "components": [{"type": "Canvas"}, {"type": "CanvasManager"}],
             "children": [{"name": "UpgradesTab", "template": "UpgradesTab"},
                          {"name": "Settings", "template": "Settings"},
                          {"name": "SettingsPopUp", "template": "SettingsPopUp"}]}]})");
        InstallGame(GetEngine());
        LoadResult r = GetEngine().Start("scenes/S.json");
        ASSERT_TRUE(r.IsOk()) << r.Error();
        tab_ = World::Current().FindFirst<UpgradesTab>(true);
        settings_ = World::Current().FindFirst<Settings>(true);
        popUp_ = World::Current().FindFirst<SettingsPopUp>(true);
        ASSERT_TRUE(tab_ && settings_ && popUp_);
        // Clearing and subscribing come after Start, so nothing announced while the scene loads
        // reaches a test's list.
        Heard::seen.clear();
        Events::SettingsPopUpShown += EventHandler<>(&Heard::OnShown);
        Events::SettingsPopUpHidden += EventHandler<>(&Heard::OnHidden);
        Events::RequestRigidVibration += EventHandler<>(&Heard::OnRigid);
        Events::RequestClickSound += EventHandler<>(&Heard::OnClick);
        StepFrames(1);
    }
    // The events are static and outlive the engine, so handlers left subscribed would carry over
    // into the next test.
    void TearDown() override {
        Events::SettingsPopUpShown -= EventHandler<>(&Heard::OnShown);
        Events::SettingsPopUpHidden -= EventHandler<>(&Heard::OnHidden);
        Events::RequestRigidVibration -= EventHandler<>(&Heard::OnRigid);
        Events::RequestClickSound -= EventHandler<>(&Heard::OnClick);
        EngineFixture::TearDown();
    }
    void Copy(const char* name) {
        // Read relative to the working directory and written under the same relative path in the
        // temp folder, which is the engine's content folder by default.
        std::ifstream in(std::string("content/resources/") + name +
                         ".json");  // tests run from the source root
        ASSERT_TRUE(in) << name;
        std::stringstream text;
        text << in.rdbuf();
        Temp().Write(std::string("content/resources/") + name + ".json", text.str());
    }
    // The reset that shows the tab, with `coins` in the balance.
    void ResetWith(int coins) {
        // The balance goes into the store before the event, so whatever reacts to the reset
        // already finds the new amount.
        KeyValueStore::Main().SetInt("coins", coins);
        Events::AfterGenerationReset.Call();
        StepFrames(1);
    }
    TimeUpgradeButton& TimeButton() { return *tab_->timeUpgradeButton.Get(); }
    static std::string TextOf(Base* b) { return b->GetEntity().GetComponent<Text>()->GetText(); }
    std::string Price() { return TextOf(TimeButton().coinsTextWithImage.Get()->GetText()); }
    std::string Level() { return TextOf(TimeButton().levelText.Get()); }
    static void Tap(Component& c) {
        // Bypasses the pointer system, so position and overlap play no part. The reference cast
        // throws std::bad_cast if the component takes no clicks.
        dynamic_cast<IPointerClickHandler&>(c).OnPointerClick(PointerEventData{});
    }

    UpgradesTab* tab_ = nullptr;
    Settings* settings_ = nullptr;
    SettingsPopUp* popUp_ = nullptr;
};

TEST_F(UpgradeAndSettingsScreensTest, TooFewCoinsShakesTheButtonAndChangesNothing) {
    // One coin short of the 150 that level 2 costs.
    ResetWith(149);
    EXPECT_TRUE(tab_->IsShown());
    EXPECT_EQ(Level(), "Level 1");
    EXPECT_EQ(Price(), "150");
    EXPECT_FALSE(TimeButton().IsButtonActivated());
    Tap(TimeButton());
    EXPECT_TRUE(TimeButton().ContainsSequence(BaseButton::ShakeSequenceID))
        << "a deactivated button still takes the tap";
    EXPECT_EQ(KeyValueStore::Main().GetInt("coins"), 149);
    EXPECT_EQ(TimeUpgradeManager::GetInstance()->GetLevel(), 1);
}

TEST_F(UpgradeAndSettingsScreensTest, ExactCoinsBuyAndTheNextPriceIsAbbreviated) {
    ResetWith(150);
    EXPECT_TRUE(TimeButton().IsButtonActivated());
    Tap(TimeButton());
    // A refused tap starts the shake, so its absence marks a purchase: 150 - 150 leaves 0, and the
    // next price, 1500, reads 1.5K.
    EXPECT_FALSE(TimeButton().ContainsSequence(BaseButton::ShakeSequenceID));
    EXPECT_EQ(KeyValueStore::Main().GetInt("coins"), 0);
    EXPECT_EQ(Level(), "Level 2");
    EXPECT_EQ(Price(), "1.5K");
    EXPECT_FALSE(TimeButton().IsButtonActivated());
}

TEST_F(UpgradeAndSettingsScreensTest, AtTheTopLevelTheButtonShowsMaxAndRefuses) {
    KeyValueStore::Main().SetInt("u.t", 3);
    // 100000 is far above every price in the table, so only the level cap can be the reason for
    // the refusal.
    ResetWith(100000);
    EXPECT_EQ(Level(), "Level 3");
    EXPECT_TRUE(TimeButton().maxLevelText.Get()->ActiveSelf());
    EXPECT_FALSE(TimeButton().coinsTextWithImage.Get()->GetEntity().ActiveSelf());
    EXPECT_FALSE(TimeButton().IsButtonActivated());
    Tap(TimeButton());
    EXPECT_TRUE(TimeButton().ContainsSequence(BaseButton::ShakeSequenceID));
    EXPECT_EQ(KeyValueStore::Main().GetInt("coins"), 100000);
    EXPECT_EQ(KeyValueStore::Main().GetInt("u.t"), 3);
}

TEST_F(UpgradeAndSettingsScreensTest, CoinsEarnedWhileTheTabIsHiddenRefreshItsButtons) {
    // A coin change before the tab ever showed finds buttons without managers: nothing happens.
    CoinsManager::GetInstance()->IncreaseCoins(1);
    ResetWith(0);
    Events::GameStarted.Call();
    StepFrames(2);
    EXPECT_FALSE(tab_->IsShown());
    // From 0 to exactly the price of level 2. No frame is stepped before the check, so the refresh
    // has to happen within this call, hidden tab or not.
    CoinsManager::GetInstance()->IncreaseCoins(150);
    EXPECT_TRUE(TimeButton().IsButtonActivated());
}

TEST_F(UpgradeAndSettingsScreensTest, TheMenuUnfoldsButtonByButtonAndTwoQuickTapsEndFolded) {
    ResetWith(0);
    ASSERT_TRUE(settings_->IsShown());
    ASSERT_EQ(settings_->buttons.size(), 2u);
    Base& first = *settings_->buttons[0].Get();
    Base& second = *settings_->buttons[1].Get();
    EXPECT_EQ(first.GetScaleX(), 0.0f);
    settings_->Click_OpenSettings();
    // The whole list is compared, so this also shows that the reset above announced no Hidden for
    // a pop-up that was not open.
    EXPECT_EQ(Heard::seen, (std::vector<std::string>{"Rigid", "Click(on)"}));
    // Four frames are about 0.067 s, just short of that wait, so only the first button has begun
    // to grow.
    StepFrames(4);  // step = 0.15 / 2: the second waits 0.075 s
    EXPECT_GT(first.GetScaleX(), 0.5f);
    EXPECT_EQ(second.GetScaleX(), 0.0f);
    // Twelve frames in all, 0.2 s, which is past the full 0.15 s.
    StepFrames(8);
    EXPECT_NEAR(first.GetScaleX(), 1.0f, 1e-3f);
    EXPECT_NEAR(second.GetScaleX(), 1.0f, 1e-3f);
    EXPECT_NEAR(settings_->holder.Get()->GetRectHeight(), settings_->holderUnfoldHeight, 1e-2f);

    settings_->Click_OpenSettings();  // fold
    // Two frames are about 0.033 s, so the next tap lands while the fold is still running.
    StepFrames(2);
    settings_->Click_OpenSettings();  // unfold from half way
    StepFrames(2);
    settings_->Click_OpenSettings();  // and fold again
    // The flag changes with the tap itself; the height and scales follow over the next frames, and
    // no interrupted unfold may win over the last fold.
    EXPECT_TRUE(settings_->isFolded);
    StepFrames(12);
    EXPECT_NEAR(settings_->holder.Get()->GetRectHeight(), settings_->holderFoldHeight, 1e-2f);
    EXPECT_NEAR(first.GetScaleX(), 0.0f, 1e-3f);
    EXPECT_NEAR(second.GetScaleX(), 0.0f, 1e-3f);
}

TEST_F(UpgradeAndSettingsScreensTest, ThePopUpAnnouncesItselfAndAResetClosesIt) {
    Events::RequestSettingsPopUp.Call();
    EXPECT_EQ(Heard::seen, std::vector<std::string>{"Shown"});
    StepFrames(30);
    popUp_->Click_Close();
    EXPECT_EQ(Heard::seen, (std::vector<std::string>{"Shown", "Hidden", "Rigid", "Click(on)"}))
        << "hidden is announced at once, not after the hide delay";
    StepFrames(30);
    EXPECT_FALSE(popUp_->IsShown());

    Events::RequestSettingsPopUp.Call();
    StepFrames(2);
    Heard::seen.clear();
    Events::AfterGenerationReset.Call();
    // A reset closes the pop-up without the vibration and click that the close button adds.
    EXPECT_EQ(Heard::seen, std::vector<std::string>{"Hidden"});
}

TEST_F(UpgradeAndSettingsScreensTest, TheSoundSwitchFlipsBeforeItsClickSoSwitchingOffIsSilent) {
    Events::RequestSettingsPopUp.Call();
    StepFrames(2);
    auto* toggle = World::Current().FindFirst<SoundSimpleToogleButton>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->IsToogleOn());
    Heard::seen.clear();
    Tap(*toggle);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(KeyValueStore::Main().GetInt("sound", -1), 0);
    EXPECT_EQ(Heard::seen, (std::vector<std::string>{"Rigid", "Click(off)"}));
    EXPECT_FALSE(toggle->IsToogleOn());
    Tap(*toggle);
    // Only the last entry is checked, as the list still holds those of the first tap. Switching on
    // is heard because the flip again comes first.
    EXPECT_EQ(Heard::seen.back(), "Click(on)");
}

}  // namespace
}  // namespace lh
