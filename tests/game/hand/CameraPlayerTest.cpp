// The player's states feeding the hand, and the game camera's follower, move-away and tip bank,
// with the game's content types on a hand built in code.
#include <gtest/gtest.h>

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "framework/core/Events.h"
#include "framework/core/InputManager.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameContent.h"
#include "game/economy/HandLengthUpgradeManager.h"
#include "game/flow/PlayerManager.h"
#include "game/hand/CameraFollower.h"
#include "game/hand/CameraMoveAway.h"
#include "game/hand/HandEnd.h"
#include "tests/game/hand/HandFixture.h"

namespace lh::test {
namespace {

// Adds the game's settings and a PlayerManager to the rope hand of HandFixture. BeforeStart is
// called from HandFixture::SetUp ahead of the engine's start, so the settings files are in place
// when it starts; the hand and the player are built afterwards.
class CameraPlayerTest : public HandFixture {
protected:
    void BeforeStart() override {
        Temp().Write("content/resources/LogSettings.json",
                     R"({"asset": "TovrikLogTypeScriptable", "fields": {"logTypes": []}})");
        Temp().Write("content/resources/MainCameraSettings.json",
                     R"({"asset": "MainCameraSettings", "fields": {"moveAwayMaxHandLength": 2,
                        "moveAwayDistance": 3, "moveAwayLerp": 1000}})");
        // The tables are read by level starting at 1: hand length 3 at level 1, 4 at level 2 and 5
        // at level 3.
        Temp().Write("content/resources/UpgradeSettings.json",
                     R"({"asset": "UpgradeSettings", "fields": {
                        "lengthSettings": {"price": [0, 10, 20], "length": [3, 4, 5]},
                        "timeSettings": {"price": [0, 10], "time": [30, 35]},
                        "crusherSettings": {"price": [0, 10], "upgradeIndex": [0, 1]}}})");
        InstallGame(GetEngine());
    }
    void SetUp() override {
        HandFixture::SetUp();
        // These are static and keep their values between tests, so a finger left down by one test
        // would steer the hand in the next.
        InputManager::isPointerDown = false;
        InputManager::horizontal = InputManager::vertical = 0.0f;
        MakeHand(8, 1.4f);
        // Set after MakeHand, which overwrites the limits with 0 and 100.
        hand->minLength = 1.4f;
        hand->maxLength = 5.0f;
        // Created inactive so that the hand is assigned before the player's component wakes up.
        Entity* p = Entity::Create("Player", Entity::Options{.active = false});
        player = p->AddComponent<PlayerManager>();
        player->hand = hand;
        p->SetActive(true);
    }
    PlayerManager* player = nullptr;
};

TEST_F(CameraPlayerTest, EveryResetRenewsOneHandLengthSubscriptionAndTheGameCopiesTheStick) {
    // Only the difference from this number is checked, so other subscribers don't matter.
    const int before = Events::CharacterHandLengthUpgraded.SubscriberCount();
    Events::AfterGenerationPreReset.Call();
    Events::AfterGenerationPreReset.Call();
    // Two resets in a row must add one subscription, not two: entering the start state again first
    // drops the one it held. Otherwise each attempt would add another handler for the same
    // upgrade.
    EXPECT_EQ(Events::CharacterHandLengthUpgraded.SubscriberCount(), before + 1);
    EXPECT_EQ(hand->currentState, hand->stateWaitForMove.get());
    EXPECT_TRUE(Vector3::Approximately(hand->movingDirection, {0, 0, 1}));

    Events::GameStarted.Call();
    EXPECT_EQ(Events::CharacterHandLengthUpgraded.SubscriberCount(), before) << "left the start state";
    EXPECT_EQ(hand->currentState, hand->stateMove.get());
    InputManager::isPointerDown = true;
    InputManager::horizontal = 0.5f;
    InputManager::vertical = -0.25f;
    StepFrames(1);
    EXPECT_TRUE(hand->isMoving);
    // Horizontal goes to x and vertical to z. The direction keeps its length of about 0.56 instead
    // of 1, so how far the stick is pushed is not lost.
    EXPECT_TRUE(Vector3::Approximately(hand->movingDirection, {0.5f, 0, -0.25f})) << "not normalised";
    InputManager::isPointerDown = false;
    StepFrames(1);
    EXPECT_FALSE(hand->isMoving);

    Events::GameLosed.Call();
    EXPECT_EQ(hand->currentState, hand->stateIdle.get());
    InputManager::isPointerDown = true;
    InputManager::horizontal = 1.0f;
    StepFrames(1);
    EXPECT_FALSE(hand->isMoving) << "no input after the outcome";
    // The stick now says 1.0, but the direction still holds the 0.5 from play, which shows that
    // the input is no longer copied at all.
    EXPECT_FLOAT_EQ(hand->movingDirection.x, 0.5f);
    InputManager::isPointerDown = false;
}

TEST_F(CameraPlayerTest, HandLengthUpgradesReachTheHandOnlyInTheStartState) {
    Entity::Create("Upgrades")->AddComponent<HandLengthUpgradeManager>();
    Events::AfterGenerationPreReset.Call();
    EXPECT_FLOAT_EQ(hand->maxLength, 3.0f) << "level 1 of the table";
    KeyValueStore::Main().SetInt("u.l", 2);  // what a purchase stores before it raises the event
    Events::CharacterHandLengthUpgraded.Call();
    EXPECT_FLOAT_EQ(hand->maxLength, 4.0f) << "bought on the start screen: at once";
    Events::GameStarted.Call();
    // The stored level changes during play, but the player left the start state and with it the
    // subscription, so the event does not reach the hand and the length stays 4.
    KeyValueStore::Main().SetInt("u.l", 3);
    Events::CharacterHandLengthUpgraded.Call();
    EXPECT_FLOAT_EQ(hand->maxLength, 4.0f) << "not while playing";
    // Entering the start state reads the stored level again, so the upgrade to level 3 now gives
    // length 5.
    Events::AfterGenerationPreReset.Call();
    EXPECT_FLOAT_EQ(hand->maxLength, 5.0f) << "the next start picks it up";
}

TEST_F(CameraPlayerTest, MoveAwayPullsBackWithGrowthUpToItsDistance) {
    Entity* e = Entity::Create("MoveAway");
    // A position away from zero makes two things visible: nothing moves while there is no hand,
    // and the reset brings the object to the origin.
    e->GetTransform().SetLocalPosition({1, 2, 3});
    CameraMoveAway* away = e->AddComponent<CameraMoveAway>();
    StepFrames(2);
    EXPECT_FLOAT_EQ(e->GetTransform().LocalPosition().z, 3.0f) << "no hand before the first reset";
    Events::AfterGenerationPostReset.Call();
    EXPECT_EQ(away->hand.Get(), hand);
    EXPECT_TRUE(Vector3::Approximately(e->GetTransform().LocalPosition(), {0, 0, 0}));
    struct Case {
        float length, z;
    };
    // The pull is the growth beyond the starting 1.4, divided by the maximum of 2, held to 0..1
    // and times the distance 3. Length 2.4 gives 1/2 and z = -1.5; 3.4 gives the full -3, and 4.4
    // can't go further. The large moveAwayLerp of 1000 lets one frame reach the goal.
    for (const Case c : {Case{1.4f, 0.0f}, Case{2.4f, -1.5f}, Case{3.4f, -3.0f}, Case{4.4f, -3.0f}}) {
        hand->TrySetHandLength(c.length);
        StepFrames(1);
        EXPECT_NEAR(e->GetTransform().LocalPosition().z, c.z, 1e-3f) << c.length;
    }
}

TEST_F(CameraPlayerTest, FollowerAimsBetweenTheModelAndTheTargetInItsUpdate) {
    Entity* model = Entity::Create("Model");
    model->GetTransform().SetPosition({2, 0, 0});
    model->AddComponent<MeshFilter>()->SetPrimitive(PrimitiveType::Cube);
    MeshRenderer* renderer = model->AddComponent<MeshRenderer>();
    Transform* target = &Entity::Create("Target")->GetTransform();
    target->SetPosition({2, 0, 10});
    CameraFollower* rig = Entity::Create("Rig")->AddComponent<CameraFollower>();
    rig->handRenderer = renderer;
    rig->target = target;
    rig->useLerp = false;
    struct Case {
        float posLerp, z;
    };
    // The factor is held to 0..1 between the model at z = 0 and the target at z = 10: 0.5 gives 5,
    // 1.5 gives 10 and -1 gives 0.
    for (const Case c : {Case{0.5f, 5}, Case{1.5f, 10}, Case{-1, 0}}) {
        rig->posLerp = c.posLerp;
        EXPECT_TRUE(Vector3::Approximately(rig->GetTargetPosition(), {2, 0, c.z}, 1e-4f)) << c.posLerp;
    }
    rig->posLerp = 1;
    StepFrames(1);
    EXPECT_TRUE(Vector3::Approximately(rig->GetTransform().Position(), {2, 0, 10}, 1e-4f)) << "jumps without lerp";
    rig->updateType = UpdatePhase::Manual;
    // The target moves while the phase is Manual, so a rig that still updated by itself would
    // leave its place.
    target->SetPosition({-5, 0, 0});
    StepFrames(5);
    EXPECT_TRUE(Vector3::Approximately(rig->GetTransform().Position(), {2, 0, 10}, 1e-4f)) << "manual never moves";
    rig->updateType = UpdatePhase::Late;
    rig->useLerp = true;
    rig->lerp = {6, 6, 6};  // a tenth of the way per frame
    StepFrames(1);
    // 6 per second over a frame of 1/60 s is 0.1, so x goes from 2 towards -5 by a tenth of the 7
    // between them, to 1.3.
    EXPECT_NEAR(rig->GetTransform().Position().x, 2 + (-5 - 2) * 0.1f, 1e-3f);
}

TEST_F(CameraPlayerTest, TipSitsOnTheFirstPointAndBanksIntoTurns) {
    // Inactive until the hand and the model are assigned, so the component starts with both set.
    Entity* e = Entity::Create("Tip", Entity::Options{.active = false});
    HandEnd* tip = e->AddComponent<HandEnd>();
    Transform* model = &Entity::Create("Model", Entity::Options{.parent = &e->GetTransform()})->GetTransform();
    tip->hand = hand;
    tip->rotatableModel = model;
    tip->tiltLerp = 10;
    e->SetActive(true);
    StepFrames(1);
    EXPECT_TRUE(Vector3::Approximately(tip->GetPosition(), hand->GetHandEndPosition(), 1e-4f));
    // A dot product above 0.999 means that the two directions are less than 3 degrees apart.
    EXPECT_GT(Vector3::Dot(e->GetTransform().Forward(), hand->GetHandEndDirection().Normalized()), 0.999f);

    // Turning the heading by hand, frame by frame: right (clockwise from above), then left.
    auto bankAfterTurning = [&](float degreesPerFrame) {
        for (int i = 0; i < 30; ++i) {
            // Multiplying from the left turns about the world's up axis, so the heading changes
            // whatever the tip's current pitch is. UpdateTilt is called directly, with no frame
            // stepped, so the tip is not aligned to the rope again in between.
            e->GetTransform().SetRotation(Quaternion::AngleAxis(degreesPerFrame, Vector3::Up()) *
                                          e->GetTransform().Rotation());
            tip->UpdateTilt();
        }
        return tip->previousTiltAngle;
    };
    const float right = bankAfterTurning(3);
    // Starts from the bank left by the right turn, so 30 steps the other way must undo that bank
    // and build the opposite one.
    const float left = bankAfterTurning(-3);
    EXPECT_GT(std::fabs(right), 1.0f);
    // A negative product means opposite signs; which sign belongs to which side is left open.
    EXPECT_LT(right * left, 0.0f) << "the other way round";
    float straight = 0;
    // The heading is unchanged between these calls, so the bank fades towards zero over the 120
    // steps.
    for (int i = 0; i < 120; ++i) {
        tip->UpdateTilt();
        straight = tip->previousTiltAngle;
    }
    EXPECT_NEAR(straight, 0.0f, 0.05f) << "going straight levels the model";

    Events::AfterGenerationReset.Call();
    EXPECT_TRUE(Quaternion::Approximately(model->LocalRotation(), Quaternion::Identity()));
}

}  // namespace
}  // namespace lh
