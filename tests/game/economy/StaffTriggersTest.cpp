/*
 * Lets staff fall through the reward, particle and destroy triggers with real physics, and checks
 * the coins, events and pooled effects that follow. Each test writes its level before StartGame,
 * then steps frames of 1/60 s and samples the pools on the way, because effects return themselves
 * before the run ends. Staff left standing on the table keep a level open, since destroying the
 * last one wins it. The final test drives the reward pop-up by hand, without any trigger.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/core/PoolsManager.h"
#include "framework/utils/PlayerPrefsX.h"
#include "game/economy/CrashParticle.h"
#include "game/economy/PlayerPrefsKeys.h"
#include "game/economy/Staff.h"
#include "game/economy/StaffRewardInfo.h"
#include "game/economy/WorldSpaceCanvas.h"
#include "game/flow/LevelsManager.h"
#include "tests/game/GameFixture.h"

namespace lh {
namespace {

class StaffTriggersTest : public test::GameFixture {
protected:
    // Elements of this pool now in use. The pool is dereferenced unchecked, so it has to exist:
    // call this only after StartGame.
    static size_t Out(std::type_index type) { return PoolsManager::FindPool(type)->ActiveCount(); }
};

// A whole attempt: a kinematic bar sweeps the table and every staff falls into the pit.
TEST_F(StaffTriggersTest, ASweptAttemptPaysEveryRewardAndWinsOnce) {
    // The zero is deliberate: that staff must count as destroyed but raise no coin event, hence 6
    // destroyed and 5 changes below. The rewards add up to 87.
    const std::vector<int> rewards = {3, 12, 25, 40, 7, 0};
    std::vector<test::StaffSpec> staff;
    for (size_t i = 0; i < rewards.size(); ++i)
        staff.push_back({rewards[i], -2.5f + static_cast<float>(i), 0, -1.0f + 0.5f * static_cast<float>(i % 3)});
    // The 10 s delay outlasts the 240 frames (4 s) of the sweep, so the reward trigger has time
    // for one pop-up only.
    WriteSingleLevel(staff, 10.0f);
    StartGame();
    // A starting balance keeps the two counts apart: the store ends at 97 while the level's own
    // count ends at 87.
    Store().SetInt(PlayerPrefsKeys::CoinsCountKey, 10);
    test::EventCounter changed(Events::CoinsCountChanged);
    test::EventCounter won(Events::GameSucceed);
    test::EventCounter destroyed(Events::StaffDestroyed);
    test::EventCounter vibration(Events::RequestContiniousRigidVibration);
    Events::RequestGameStart.Call();
    MakePusher();
    int mostPopUps = 0, mostBursts = 0;
    // The bar needs about 2.6 s to go from z = -4.5 to 6 at 4 m/s, which leaves time for the last
    // staff to fall. The peaks are taken after every frame, as a burst may be back in its pool by
    // the end.
    for (int frame = 0; frame < 240; ++frame) {
        StepFrames(1);
        mostPopUps = std::max(mostPopUps, static_cast<int>(Out(typeid(StaffRewardInfo))));
        mostBursts = std::max(mostBursts, static_cast<int>(Out(typeid(CrashParticle))));
    }
    EXPECT_EQ(destroyed.Count(), 6);
    EXPECT_EQ(SpawnedLevel()->GetStaffCount(), 0);
    EXPECT_EQ(Coins().GetCoinsCount(), 10 + 3 + 12 + 25 + 40 + 7);
    EXPECT_EQ(Coins().GetCoinsCountOnLevel(), 87);
    EXPECT_EQ(changed.Count(), 5) << "one per non-zero reward";
    EXPECT_EQ(won.Count(), 1) << "the rule clears the level before the last report; repeats are absorbed";
    EXPECT_EQ(vibration.Count(), 6);
    EXPECT_GE(mostBursts, 1);
    EXPECT_EQ(mostPopUps, 1) << "one pop-up per animateDelay of this trigger";
    // The win itself only leaves this stored flag. The balance is still 97 afterwards, and the
    // level number and the 100 coins are checked after the reset below.
    EXPECT_TRUE(PlayerPrefsX::GetBool(PlayerPrefsKeys::RequestLevelIncreaseKey, false));
    StepFrames(1);
    EXPECT_EQ(Store().GetInt(PlayerPrefsKeys::CoinsCountKey), 97) << "stored, not just kept";

    // Next level: the balance becomes 100 and the level number goes up.
    Events::ResetAvailable.Call();
    Events::RequestReset.Call();
    EXPECT_EQ(Coins().GetCoinsCount(), 100);
    // The settings list one level and loop from level 1, so level 2 builds the same six staff
    // again.
    EXPECT_EQ(LevelsManager::GetLevel(), 2);
    EXPECT_EQ(SpawnedLevel()->GetStaffCount(), 6) << "the looped level is built fresh";
    EXPECT_EQ(Out(typeid(CrashParticle)) + Out(typeid(StaffRewardInfo)), 0u) << "the reset returned them";
}

TEST_F(StaffTriggersTest, PopUpsAreThrottledPerTriggerAndStopAfterTheOutcome) {
    // Two drop together, a third reaches the reward trigger about 0.4 s later; the level stays
    // open (four stand), since a won level shows no pop-ups.
    WriteSingleLevel({{5, 6, 1, 0}, {6, 6, 1, 2}, {7, 6, 4.5f, -2}, {1, -2, 0, 0}, {1, -1, 0, 0}, {1, 0, 0, 0},
                      {1, 1, 0, 0}},
                     0.2f);
    StartGame();
    test::EventCounter changed(Events::CoinsCountChanged);
    int shown = 0;
    size_t last = 0;
    for (int frame = 0; frame < 120; ++frame) {
        StepFrames(1);
        const size_t now = Out(typeid(StaffRewardInfo));
        // Counts rises only. A pop-up lasts about 0.8 s, so the first is still out when the late
        // staff arrives and the count goes from 0 to 1 to 2; a fall in the count adds nothing.
        if (now > last) shown += static_cast<int>(now - last);
        last = now;
    }
    EXPECT_EQ(Coins().GetCoinsCount(), 18) << "every entry pays";
    EXPECT_EQ(changed.Count(), 3);
    EXPECT_EQ(shown, 2) << "the pair shares one pop-up; the late one gets its own";

    // After a loss coins are still paid, and no pop-up shows.
    FreshEngine();
    WriteSingleLevel({{9, 6, 1, 0}, {1, 0, 0, 0}}, 0.2f);
    StartGame();
    Events::RequestGameStart.Call();
    // The loss comes before any frame is stepped, while the staff is still above the reward
    // trigger, so its 9 coins are paid after the outcome.
    Events::TimeElapsed.Call();
    for (int frame = 0; frame < 90; ++frame) {
        StepFrames(1);
        EXPECT_EQ(Out(typeid(StaffRewardInfo)), 0u);
    }
    EXPECT_EQ(Coins().GetCoinsCount(), 9);
}

TEST_F(StaffTriggersTest, CollidersWithoutStaffOnTheirOwnObjectAreIgnored) {
    WriteSingleLevel({{1, 0, 0, 0}});
    StartGame();
    // A plain falling box, and a staff whose only collider is on a child.
    Entity* plain = Entity::Create("Plain");
    plain->GetTransform().SetPosition({6, 1, 0});
    plain->AddComponent<BoxCollider>();
    plain->AddComponent<Rigidbody>();
    Entity* parent = Entity::Create("Parent");
    parent->GetTransform().SetPosition({-6, 1, 0});
    parent->AddComponent<Rigidbody>();
    // The reward of 50 would show up in the balance if the triggers searched the parents of the
    // collider they touch.
    parent->AddComponent<Staff>()->reward = 50;
    Entity* child = Entity::Create("Child", Entity::Options{.parent = &parent->GetTransform()});
    child->AddComponent<BoxCollider>();
    test::EventCounter destroyed(Events::StaffDestroyed);
    StepFrames(90);
    EXPECT_LT(plain->GetTransform().Position().y, -3.0f) << "it fell through all three";
    EXPECT_EQ(destroyed.Count(), 0);
    EXPECT_EQ(Coins().GetCoinsCount(), 0);
    EXPECT_EQ(Out(typeid(CrashParticle)), 0u);
}

TEST_F(StaffTriggersTest, CrashParticleTakesTheStaffColourAndReturnsItself) {
    // The second staff stays on the table, so destroying the first does not win the level.
    WriteSingleLevel({{1, 6, 1, 0}, {1, 0, 0, 0}});
    StartGame();
    CrashParticle* seen = nullptr;
    for (int frame = 0; frame < 90 && !seen; ++frame) {
        StepFrames(1);
        auto out = PoolsManager::GetActiveElements<CrashParticle>();
        if (!out.empty()) seen = out.front();
    }
    ASSERT_NE(seen, nullptr);
    // StaffJson gives every staff the colour #FF8040, the same three bytes as here.
    EXPECT_EQ(seen->Particle()->main.startColor.min, Color::FromBytes(0xFF, 0x80, 0x40));
    EXPECT_LT(seen->GetTransform().Position().y, -1.0f) << "where the staff's collider was";
    StepFrames(40);  // the template's duration is 0.5 s
    EXPECT_EQ(Out(typeid(CrashParticle)), 0u);
}

TEST_F(StaffTriggersTest, RewardPopUpRisesFadesAndReturnsToItsPool) {
    WriteSingleLevel({{1, 0, 0, 0}});
    StartGame();
    StaffRewardInfo* info = PoolsManager::RetrieveElement<StaffRewardInfo>();
    info->SetPosition({1, 2, 3});
    info->Animate(12);
    BaseText& text = *info->textComponent.Get();
    EXPECT_EQ(text.TextComponent()->GetText(), "+$12");
    EXPECT_EQ(info->GetEntity().Parent(), &WorldSpaceCanvas::GetInstance()->GetEntity());
    EXPECT_NEAR((info->GetTransform().Position() - Vector3(1, 2, 3)).Magnitude(), 0.0f, 1e-4f);
    StepFrames(30);  // 0.5 s: rising, not faded
    // The template's translateOffset is 90 upwards, so after 0.5 s the text has passed half of its
    // way.
    EXPECT_GT(text.GetAnchoredPositionY(), 45.0f);
    EXPECT_FLOAT_EQ(text.GetFade(), 1.0f);
    StepFrames(18);  // 0.8 s
    EXPECT_FALSE(info->GetEntity().ActiveSelf());

    // A second pop-up 0.2 s after a third: both play in full. A reused one starts from rest.
    StaffRewardInfo* a = PoolsManager::RetrieveElement<StaffRewardInfo>();
    EXPECT_EQ(a, info);
    // Leaves a wrong scale on the reused element, to prove that Animate puts scale and position
    // back itself and does not rely on how the last use ended.
    a->textComponent.Get()->SetScale(3.0f);
    a->Animate(0);
    EXPECT_EQ(a->textComponent.Get()->TextComponent()->GetText(), "+$0");
    EXPECT_EQ(a->textComponent.Get()->GetScale(), Vector3(1, 1, 1));
    EXPECT_EQ(a->textComponent.Get()->GetAnchoredPosition(), Vector2(0, 0));
    // After 12 frames (0.2 s) the first pop-up is still playing, so the pool has to hand out a
    // different element.
    StepFrames(12);
    StaffRewardInfo* b = PoolsManager::RetrieveElement<StaffRewardInfo>();
    ASSERT_NE(b, a);
    b->Animate(5);
    StepFrames(37);  // a at 0.82 s, b at 0.62 s
    EXPECT_FALSE(a->GetEntity().ActiveSelf());
    EXPECT_TRUE(b->GetEntity().ActiveSelf());
    StepFrames(12);
    EXPECT_FALSE(b->GetEntity().ActiveSelf());
}

}  // namespace
}  // namespace lh
