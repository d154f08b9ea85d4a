// Game paths driven from inside the game's own hooks: resets, destruction and exceptions raised
// while the physics is still handing out trigger callbacks, and many resets in a row. Each must
// leave one consistent level behind, with nothing used after it was freed (run under ASan).
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/scene/World.h"
#include "framework/core/Events.h"
#include "framework/core/PoolsManager.h"
#include "framework/devtools/DevPanelManager.h"
#include "game/economy/PlayerPrefsKeys.h"
#include "game/economy/Staff.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "tests/game/GameFixture.h"

namespace lh {
namespace {

class HookAttackTest : public test::GameFixture {};

// What a game event handler does the first time it runs, in the middle of the trigger dispatch
// that raised the event (coins paid, a staff destroyed, the level won).
enum class Act { ForceReset, DestroyAllStaffNow, DestroyLevelNow, Throw };

struct Attacker {
    Act act;
    int runs = 0;
    void Hit() {
        if (runs++ > 0) return;
        switch (act) {
            case Act::ForceReset:
                Events::RequestForceReset.Call();
                break;
            case Act::DestroyAllStaffNow:
                for (Staff* s : World::Current().FindAll<Staff>(true)) World::DestroyImmediate(&s->GetEntity());
                break;
            case Act::DestroyLevelNow:
                for (Level* l : World::Current().FindAll<Level>(true)) World::DestroyImmediate(&l->GetEntity());
                break;
            case Act::Throw:
                throw std::runtime_error("coins handler failed");
        }
    }
};

TEST_F(HookAttackTest, ActionsFromGameEventHandlersMidTriggerDispatch) {
    const struct {
        const char* name;
        Event<>& event;
        Act act;
    } cases[] = {
        {"coins: force reset rebuilds the level", Events::CoinsCountChanged, Act::ForceReset},
        {"coins: destroying every staff at once", Events::CoinsCountChanged, Act::DestroyAllStaffNow},
        {"coins: destroying the level at once", Events::CoinsCountChanged, Act::DestroyLevelNow},
        {"coins: a throwing handler", Events::CoinsCountChanged, Act::Throw},
        {"staff destroyed: force reset", Events::StaffDestroyed, Act::ForceReset},
        {"staff destroyed: destroying every staff at once", Events::StaffDestroyed, Act::DestroyAllStaffNow},
        {"staff destroyed: destroying the level at once", Events::StaffDestroyed, Act::DestroyLevelNow},
        {"staff destroyed: a throwing handler", Events::StaffDestroyed, Act::Throw},
        {"won: force reset", Events::GameSucceed, Act::ForceReset},
        {"won: destroying the level at once", Events::GameSucceed, Act::DestroyLevelNow},
        {"won: a throwing handler", Events::GameSucceed, Act::Throw},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreshEngine();
        // Several staff over the pit fall through the triggers in the same steps.
        std::vector<test::StaffSpec> staff;
        for (int i = 0; i < 6; ++i) staff.push_back({5, 6.0f, 0.5f, -2.0f + 0.8f * static_cast<float>(i)});
        WriteSingleLevel(staff);
        StartGame();
        Attacker attacker{c.act};
        c.event.Subscribe(&attacker, &Attacker::Hit);
        StepFrames(150);
        c.event.Unsubscribe(&attacker, &Attacker::Hit);
        EXPECT_EQ(attacker.runs > 0, true);
        // A reset from inside still leaves the game playable: a new attempt builds a level again.
        Events::RequestForceReset.Call();
        StepFrames(2);
        ASSERT_NE(SpawnedLevel(), nullptr);
        EXPECT_EQ(World::Current().FindAll<Level>(false).size(), 1u);
    }
}

// Pools and tracked sequences across many resets, with pop-ups mid-tween at every reset: the
// world must not grow, and every pooled element must be back in its pool.
TEST_F(HookAttackTest, ManyResetsWithPopUpsMidTweenKeepTheWorldTheSameSize) {
    std::vector<test::StaffSpec> staff;
    for (int i = 0; i < 4; ++i) staff.push_back({5, 6.0f, 0.5f, -1.0f + 0.8f * static_cast<float>(i)});
    staff.push_back({5, 0, 0, 0});
    WriteSingleLevel(staff, 0.0f);
    StartGame();
    size_t firstCount = 0;
    for (int reset = 0; reset < 40; ++reset) {
        StepFrames(45);  // the staff fall and pop-ups are out, rising
        Events::RequestForceReset.Call();
        StepFrames(1);
        if (reset == 2) firstCount = World::Current().EntityCount();
        if (reset > 2) {
            ASSERT_LE(World::Current().EntityCount(), firstCount) << "after reset " << reset;
        }
    }
    for (size_t i = 0; i < PoolsManager::PoolCount(); ++i) {
        EXPECT_EQ(PoolsManager::PoolAt(i).ActiveCount(), 0u);
    }
}

// The developer panel's level jump right after a win, while the success screen waits for
// "Next": the reset builds the chosen level, not the one after it, and keeps the coins.
TEST_F(HookAttackTest, ALevelJumpAfterAWinBuildsTheChosenLevel) {
    WriteLevel("LevelA", {{5, 6.0f, 0.5f, 0}});
    WriteLevel("LevelB", {{5, 6.0f, 0.5f, 0}});
    WriteGameSettings({"LevelA", "LevelB"});
    StartGame();
    StepFrames(150);
    ASSERT_TRUE(GameManager::IsGameSucceed());
    const int coins = Coins().GetCoinsCount();
    DevPanelManager* panel = Entity::Create("DevPanelManager")->AddComponent<DevPanelManager>();
    panel->SelectLevel(0);
    StepFrames(2);
    EXPECT_EQ(Store().GetInt(PlayerPrefsKeys::LevelKey, -1), 0);
    EXPECT_EQ(SpawnedLevel()->GetEntity().Name(), "LevelA");
    EXPECT_EQ(Coins().GetCoinsCount(), coins);
    EXPECT_FALSE(GameManager::IsGameSucceed());
}

}  // namespace
}  // namespace lh
