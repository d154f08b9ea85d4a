/*
 * Plays whole rounds on the real screens: splash, start, game, win or loss, and back to start.
 * Taps and global events drive the flow, and frames are stepped between them so that fades and
 * hiding can finish before visibility is read. Most tests first step 60 frames, because the
 * opening splash still covers the start screen when the scene has loaded. A last test checks the
 * level label's formatting without any scene.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/economy/CoinsManager.h"
#include "game/flow/GameManager.h"
#include "game/screens/LevelText.h"
#include "game/screens/Splash.h"
#include "tests/game/screens/ScreensFixture.h"

namespace lh {
namespace {

struct ResetProbe {
    Base* cover = nullptr;
    bool startShownAtReset = false;
    // Lies outside the range of an alpha, so a probe that was never called cannot pass for an
    // opaque cover.
    float coverAlphaAtReset = -1;
    int resets = 0;
    std::string* startPath = nullptr;
    // Samples the cover inside the event. By the time the test can look again after stepping its
    // frames, the splash has already gone.
    void OnForceReset() {
        ++resets;
        coverAlphaAtReset = cover->GetFade();
    }
};

class ScreenFlowTest : public test::ScreensFixture {
protected:
    // The type needs its namespace here because this method's own name hides it inside the class.
    std::string Text(const std::string& path) { return Find(path)->GetComponent<lh::Text>()->GetText(); }
};

TEST_F(ScreenFlowTest, SplashCoversTheFirstResetAndUncoversTheStartScreen) {
    // The scene has loaded in Start(): the splash is opaque and the reset has built the level.
    EXPECT_TRUE(IsShown("Screens/Splash"));
    EXPECT_TRUE(IsShown("Screens/Start")) << "shown behind the cover during the reset";
    EXPECT_FALSE(IsShown("Screens/Game"));
    Base* cover = Find("Screens/Splash/Cover")->GetComponent<Base>();
    // Read before any frame is stepped, so the cover must start opaque and not fade in.
    EXPECT_EQ(cover->GetFade(), 1.0f);
    StepFrames(60);
    EXPECT_FALSE(IsShown("Screens/Splash"));
    EXPECT_TRUE(IsShown("Screens/Start"));
    EXPECT_TRUE(IsShown("Screens/Coins"));
    EXPECT_EQ(Text("Screens/Start/Safe/Title/Text"), "LEVEL 1");
}

TEST_F(ScreenFlowTest, PlayButtonStartsTheGameAndTheInGameScreenReplaces) {
    StepFrames(60);
    Tap("Screens/Start/Safe/PlayButton");
    // The game counts as started within the tap itself, whereas the screens are given two frames
    // to change places.
    EXPECT_TRUE(GameManager::IsGameStarted());
    StepFrames(2);
    EXPECT_FALSE(IsShown("Screens/Start"));
    EXPECT_TRUE(IsShown("Screens/Game"));
    EXPECT_TRUE(IsShown("Screens/Coins"));
    EXPECT_FALSE(IsShown("Screens/Game/Warning")) << "woken with its screen, hidden by the reset";
}

TEST_F(ScreenFlowTest, WinShowsTheEarnedCoinsAndNextLeadsToTheNextLevelBehindTheSplash) {
    StepFrames(60);
    Tap("Screens/Start/Safe/PlayButton");
    // Earned after the play tap, so the success screen must report these coins as this round's
    // gain, "+25".
    CoinsManager::GetInstance()->IncreaseCoins(25);
    Events::AllStaffDestroyed.Call();
    EXPECT_TRUE(GameManager::IsGameSucceed());
    StepFrames(60);
    EXPECT_TRUE(IsShown("Screens/Success"));
    EXPECT_TRUE(IsShown("Screens/VideoSuccess"));
    EXPECT_FALSE(IsShown("Screens/Game"));
    EXPECT_EQ(Text("Screens/Success/Holder/Reward/Amount"), "+25");
    EXPECT_FLOAT_EQ(Find("Screens/Success/Holder")->GetTransform().LocalScale().x, 1.0f);

    ResetProbe probe;
    probe.cover = Find("Screens/Splash/Cover")->GetComponent<Base>();
    // The event refers to a probe on the stack, so it has to be unsubscribed before the test
    // returns.
    Events::RequestForceReset.Subscribe(&probe, &ResetProbe::OnForceReset);
    Tap("Screens/Success/Holder/NextButton");
    EXPECT_TRUE(IsShown("Screens/Splash"));
    // Long enough for the splash to fade in, the reset to run and the splash to fade out again.
    // Checking earlier could still find the splash or the success screen.
    StepFrames(90);
    Events::RequestForceReset.Unsubscribe(&probe, &ResetProbe::OnForceReset);
    EXPECT_EQ(probe.resets, 1);
    EXPECT_EQ(probe.coverAlphaAtReset, 1.0f) << "the reset runs behind a fully opaque cover";
    EXPECT_FALSE(IsShown("Screens/Splash"));
    EXPECT_FALSE(IsShown("Screens/Success"));
    EXPECT_FALSE(IsShown("Screens/VideoSuccess"));
    EXPECT_TRUE(IsShown("Screens/Start"));
    EXPECT_EQ(Text("Screens/Start/Safe/Title/Text"), "LEVEL 2");
    EXPECT_EQ(Text("Screens/Coins/Safe/Pill/Amount"), "100") << "a new level starts with 100 coins";
}

TEST_F(ScreenFlowTest, LossShowsTheLoseScreenAndReplayKeepsTheLevel) {
    StepFrames(60);
    Tap("Screens/Start/Safe/PlayButton");
    // Sent directly, so the loss does not depend on waiting for the round's countdown.
    Events::TimeElapsed.Call();
    StepFrames(60);
    EXPECT_TRUE(IsShown("Screens/Lose"));
    EXPECT_TRUE(IsShown("Screens/VideoLose"));
    EXPECT_EQ(Text("Screens/Lose/Holder/Reward/Amount"), "+0") << "no coins earned shows +0";
    Tap("Screens/Lose/Holder/LoseReplayButton");
    StepFrames(90);
    EXPECT_TRUE(IsShown("Screens/Start"));
    EXPECT_FALSE(IsShown("Screens/Lose"));
    // The label is still "LEVEL 1", whereas the same path after a win moves on to "LEVEL 2".
    EXPECT_EQ(Text("Screens/Start/Safe/Title/Text"), "LEVEL 1");
}

TEST_F(ScreenFlowTest, EveryReplayPressRequestsItsOwnResetButAStrayRequestIsRefused) {
    StepFrames(60);
    Tap("Screens/Start/Safe/PlayButton");
    int splashes = 0;
    struct Counter {
        int* n;
        void On() { ++*n; }
    } counter{&splashes};
    Events::RequestSplash.Subscribe(&counter, &Counter::On);
    // The round has started but nothing has allowed a reset yet, so this bare request must not
    // reach the splash. The replay button's press, ten frames later, must.
    Events::RequestReset.Call();  // not armed
    EXPECT_EQ(splashes, 0);
    StepFrames(10);
    Tap("Screens/Game/Safe/GameReplayButton");
    EXPECT_EQ(splashes, 1);
    // The first reset has to finish before the start screen's play button can begin another round.
    // The second press then shows that the first one did not use up the ability to reset.
    StepFrames(90);
    Tap("Screens/Start/Safe/PlayButton");
    StepFrames(10);
    Tap("Screens/Game/Safe/GameReplayButton");
    EXPECT_EQ(splashes, 2);
    Events::RequestSplash.Unsubscribe(&counter, &Counter::On);
}

TEST_F(ScreenFlowTest, SettingsPopUpHidesAndReshowsTheStartScreenAndCounter) {
    StepFrames(60);
    Events::SettingsPopUpShown.Call();
    StepFrames(2);
    EXPECT_FALSE(IsShown("Screens/Start"));
    EXPECT_FALSE(IsShown("Screens/Coins"));
    // No frames are stepped after this call: both screens must be back at once, while hiding them
    // above was given two frames.
    Events::SettingsPopUpHidden.Call();
    EXPECT_TRUE(IsShown("Screens/Start"));
    EXPECT_TRUE(IsShown("Screens/Coins"));
}

TEST(LevelTextTest, PrefixRules) {
    // The second argument adds the word and the third puts it in capitals, so without the word the
    // third changes nothing.
    EXPECT_EQ(LevelText::Format(7, false, true), "7");
    EXPECT_EQ(LevelText::Format(7, true, false), "Level 7");
    EXPECT_EQ(LevelText::Format(7, true, true), "LEVEL 7");
    EXPECT_EQ(LevelText::Format(12, false, false), "12");
}

}  // namespace
}  // namespace lh
