// The game scene's kill volume far below the table: a staff flung wide of the level's own
// triggers is still knocked off — paid, destroyed and counted — instead of falling forever
// and standing in the way of the clearing rule.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "game/economy/Staff.h"
#include "tests/game/GameFixture.h"

namespace lh {
namespace {

class FallKillVolumeTest : public test::GameFixture {};

TEST_F(FallKillVolumeTest, AStaffFlungWideOfTheLevelTriggersIsPaidAndDestroyedOnce) {
    EngineConfig config;
    config.contentDir = Engine::DefaultContentDir();
    config.saveDir = Temp().Path() + "/shipped";
    MakeEngine(config);
    GameManager::ResetFlagsForTests();
    InstallGame(GetEngine());
    StartGame();
    Level* level = SpawnedLevel();
    ASSERT_NE(level, nullptr);
    Events::RequestGameStart.Call();
    StepFrames(2);
    Staff* flung = GetEngine().GetWorld().FindFirst<Staff>();
    ASSERT_NE(flung, nullptr);
    const int reward = flung->reward;
    const int standing = level->GetStaffCount();
    const int coins = Coins().GetCoinsCount();
    // Far past the level's 40-unit-wide trigger volumes, moving away from the table.
    flung->GetTransform().SetPosition({60.0f, 1.0f, 0.0f});
    Rigidbody* body = flung->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    body->SetVelocity({15.0f, 4.0f, 0.0f});
    test::EventCounter destroyed(Events::StaffDestroyed);
    for (int frame = 0; frame < 600 && destroyed.Count() == 0; ++frame) StepFrames(1);
    StepFrames(30);
    EXPECT_EQ(destroyed.Count(), 1) << "the kill volume destroys it once";
    EXPECT_EQ(level->GetStaffCount(), standing - 1);
    EXPECT_EQ(Coins().GetCoinsCount(), coins + reward) << "a knocked-off staff pays";
}

}  // namespace
}  // namespace lh
