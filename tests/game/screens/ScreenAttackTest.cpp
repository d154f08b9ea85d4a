// The real screens under input and requests that arrive at awkward moments: a paused game, a
// second tap on a screen that is already hiding, a throwing click handler.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/store/KeyValueStore.h"
#include "framework/core/Events.h"
#include "framework/devtools/DevPanelManager.h"
#include "game/economy/PlayerPrefsKeys.h"
#include "game/flow/GameManager.h"
#include "tests/game/screens/ScreensFixture.h"

namespace lh {
namespace {

class ScreenAttackTest : public test::ScreensFixture {};

// Paused from the developer panel in the middle of the countdown, then a level jump: the splash
// must still fade in and out on unscaled time, and the reset unfreezes the game.
TEST_F(ScreenAttackTest, ALevelJumpWhilePausedMidCountdownStillResets) {
    StepFrames(60);
    Tap("Screens/Start/Safe/PlayButton");
    ASSERT_TRUE(GameManager::IsGameStarted());
    StepFrames(120);
    DevPanelManager* panel = DevPanelManager::GetInstance();
    ASSERT_NE(panel, nullptr);
    panel->PauseGame();
    StepFrames(30);
    panel->SelectLevel(2);
    StepFrames(120);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(GameManager::IsGameStarted());
    EXPECT_TRUE(IsShown("Screens/Start"));
    EXPECT_FALSE(IsShown("Screens/Game"));
    EXPECT_FALSE(IsShown("Screens/Splash"));
}

// "Next" tapped again while the success screen hides behind the splash moves on one level only.
TEST_F(ScreenAttackTest, NextTappedTwiceWhileItsScreenHidesAdvancesOnce) {
    StepFrames(60);
    Tap("Screens/Start/Safe/PlayButton");
    Events::AllStaffDestroyed.Call();
    StepFrames(60);
    ASSERT_TRUE(IsShown("Screens/Success"));
    Tap("Screens/Success/Holder/NextButton");
    Tap("Screens/Success/Holder/NextButton");
    StepFrames(120);
    Tap("Screens/Success/Holder/NextButton");
    StepFrames(120);
    EXPECT_EQ(KeyValueStore::Main().GetInt(PlayerPrefsKeys::LevelKey, -1), 1);
    EXPECT_TRUE(IsShown("Screens/Start"));
}

// A handler that throws under the play button's click is reported and contained; the click's
// remaining work is lost with it (events stop at a throwing handler), but a reset brings the
// screens back to a playable start.
TEST_F(ScreenAttackTest, AThrowingHandlerUnderThePlayButtonIsContainedAndAResetRecovers) {
    struct Thrower {
        int runs = 0;
        void On() {
            ++runs;
            throw std::runtime_error("game started handler failed");
        }
    } thrower;
    StepFrames(60);
    Events::GameStarted.Subscribe(&thrower, &Thrower::On);
    Tap("Screens/Start/Safe/PlayButton");
    Events::GameStarted.Unsubscribe(&thrower, &Thrower::On);
    EXPECT_EQ(thrower.runs, 1);
    StepFrames(30);
    Events::ResetAvailable.Call();
    Events::RequestReset.Call();
    StepFrames(120);
    EXPECT_TRUE(IsShown("Screens/Start"));
    Tap("Screens/Start/Safe/PlayButton");
    StepFrames(2);
    EXPECT_TRUE(GameManager::IsGameStarted());
    EXPECT_TRUE(IsShown("Screens/Game"));
}

}  // namespace
}  // namespace lh
