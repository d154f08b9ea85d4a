#include <gtest/gtest.h>

#include <typeindex>
#include <vector>

#include "framework/core/Pool.h"
#include "framework/core/PoolsManager.h"
#include "game/economy/Coin.h"
#include "game/economy/CrashParticle.h"
#include "game/economy/InGameCoinImage.h"
#include "game/economy/StaffRewardInfo.h"
#include "tests/game/GameFixture.h"

namespace lh {
namespace {

using GenerationWarmTest = test::GameFixture;

// Every staff of a level can fall in one burst: the pools of its per-staff effects already hold
// one each when the level is built, so play copies no template.
TEST_F(GenerationWarmTest, BuildingALevelWarmsOneEffectOfEachKindPerStaff) {
    std::vector<test::StaffSpec> staff;
    for (int i = 0; i < 12; ++i) staff.push_back({1, -3.0f + 0.5f * static_cast<float>(i), 0.0f, 0.0f});
    WriteSingleLevel(staff);
    StartGame();
    ASSERT_NE(SpawnedLevel(), nullptr);
    ASSERT_EQ(SpawnedLevel()->GetStaffCount(), 12);
    const std::type_index kinds[] = {typeid(StaffRewardInfo), typeid(CrashParticle), typeid(Coin),
                                     typeid(InGameCoinImage)};
    int warmed = 0;
    for (const std::type_index& kind : kinds) {
        // This scene's content has templates for some of the kinds only: those without a pool
        // are left out, as the game's warm-up leaves them.
        const Pool* pool = PoolsManager::FindPool(kind);
        if (!pool) continue;
        EXPECT_GE(pool->ActiveCount() + pool->InactiveCount(), 12u) << kind.name();
        ++warmed;
    }
    EXPECT_GE(warmed, 2) << "the reward pop-up and the crash particle have pools here";
}

}  // namespace
}  // namespace lh
