// The hand rig of the game's content on a plain table: reset, start, a finger on the on-screen
// joystick, and what the hand does with it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/InputEvent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "framework/core/Events.h"
#include "framework/core/InputManager.h"
#include "framework/core/PoolsManager.h"
#include "game/GameContent.h"
#include "game/flow/PlayerManager.h"
#include "game/hand/HandCollider.h"
#include "game/hand/HandEnd.h"
#include "tests/support/EngineFixture.h"

namespace lh::test {
namespace {

// Runs the game's own hand rig in a small scene. SetUp makes its own engine, because the rig
// template comes from the game's content folder, and takes the level through its resets to the
// start of play. Tests then steer with pointer events, so the whole path from finger to rope is
// exercised.
class HandRigTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineConfig config;
        config.contentDir = Engine::DefaultContentDir();
        MakeEngine(config);
        // The game's types must be installed before Start, which loads a scene that uses them.
        InstallGame(GetEngine());
        // A table 8 by 12 with its top at y = 0, a crate standing on it, and the rig.
        const std::string scene = Temp().Write("HandRigScene.json", R"({"scene": "HandRigScene", "objects": [
          {"name": "Table", "layer": "Level", "transform": {"position": [0, -0.25, 0], "scale": [8, 0.5, 12]},
           "components": [{"type": "BoxCollider"}]},
          {"name": "Step", "layer": "Level", "transform": {"position": [-2.5, 0.2, -1], "scale": [2, 0.4, 1]},
           "components": [{"type": "BoxCollider"}]},
          {"name": "Crate", "layer": "Staff", "transform": {"position": [0, 0.4, 1.0], "scale": [0.8, 0.8, 0.8]},
           "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "mass": 0.5}]},
          {"name": "HandRig", "template": "HandRig"}]})");
        LoadResult r = GetEngine().Start(scene);
        // A failed ASSERT ends SetUp, and the test framework then skips the test body, so tests
        // can rely on player and hand being set.
        ASSERT_TRUE(r.IsOk()) << r.Error();
        player = PlayerManager::GetInstance();
        ASSERT_NE(player, nullptr);
        hand = player->GetPlayer();
        ASSERT_NE(hand, nullptr);
        StepFrames(1);
        // The order matters: pre-reset, reset, post-reset, as different parts of the rig listen to
        // different stages.
        Events::AfterGenerationPreReset.Call();
        Events::AfterGenerationReset.Call();
        Events::AfterGenerationPostReset.Call();
        // Half a second for the rope and the crate to come to rest before play begins.
        StepFrames(30);
        Events::GameStarted.Call();
    }
    void Finger(InputEventType type, float x, float y) {
        InputEvent e;
        e.type = type;
        // Callers give y from the bottom of a 1920 pixel high screen, while events count it from
        // the top: 700 becomes 1220. Without the flip, pushing up would steer the hand towards -z.
        e.position = {x, 1920.0f - y};
        GetEngine().GetInputPump().Queue(e);
    }
    /// Holds the finger pushed `offset` pixels from where it went down for `frames` frames.
    void Steer(float dx, float dy, int frames) {
        // The press gets a frame of its own so that the joystick takes this point as its centre
        // before the finger moves away from it.
        Finger(InputEventType::Down, 540, 700);
        StepFrames(1);
        Finger(InputEventType::Move, 540 + dx, 700 + dy);
        StepFrames(frames);
        Finger(InputEventType::Up, 540 + dx, 700 + dy);
        StepFrames(2);  // the control writes the manager after the player read it: a frame late
    }
    // Looks for the signs of a rope gone wrong: positions that are not finite, neighbours pulled
    // apart, and points pushed into the table.
    bool RopeIsSane() const {
        const float spacing = hand->rope.Get()->SegmentLength();
        for (int i = 0; i + 1 < hand->GetHandPointsCount(); ++i) {
            const Vector3 a = hand->GetHandPointPosition(i), b = hand->GetHandPointPosition(i + 1);
            if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(a.z)) return false;
            // Some stretch is normal for a simulated rope; half as much again as the rest spacing
            // is taken as torn.
            if (Vector3::Distance(a, b) > spacing * 1.5f) return false;
            // The table reaches 4 in x and 6 in z, so the limits stay 0.1 inside its edges: a rope
            // hanging down beside the table is allowed. The 0.05 of depth tolerates slight sinking
            // at the surface.
            if (a.y < -0.05f && std::fabs(a.x) < 3.9f && std::fabs(a.z) < 5.9f) return false;  // inside the table
        }
        return true;
    }

    PlayerManager* player = nullptr;
    Hand* hand = nullptr;
};

TEST_F(HandRigTest, ResetLaysTheRopeOutWithOnePartPerSegment) {
    EXPECT_EQ(hand->currentState, hand->stateMove.get());
    // Nothing has pushed the hand yet, so the rope still has its shortest length.
    EXPECT_NEAR(hand->GetHandRestLength(), hand->minLength, 1e-3f);
    EXPECT_GE(hand->GetHandPointsCount(), 40);
    HandCollider* collider = hand->GetComponent<HandCollider>();
    ASSERT_NE(collider, nullptr);
    // A part spans two neighbouring points, so n points need n - 1 parts; 40 points would give 39.
    EXPECT_EQ(static_cast<int>(collider->parts.size()), hand->GetHandPointsCount() - 1);
    // The level reset returns every pooled element but the hand's body.
    PoolsManager::ReturnAllElements();
    // The same count after everything was returned shows that the body's parts are exempt; losing
    // them would leave a rope that no longer touches anything.
    EXPECT_EQ(static_cast<int>(collider->parts.size()), hand->GetHandPointsCount() - 1);
    EXPECT_TRUE(collider->parts.front()->GetEntity().ActiveInHierarchy());
    HandEnd* tip = HandEnd::GetInstance();
    ASSERT_NE(tip, nullptr);
    EXPECT_LT(Vector3::Distance(tip->GetPosition(), hand->GetHandEndPosition()), 1e-3f);
    EXPECT_TRUE(RopeIsSane());
}

TEST_F(HandRigTest, AFingerSteersTheTipAndTheRopeGrowsWithoutTangling) {
    const Vector3 start = hand->GetHandEndPosition();
    Steer(0, 140, 90);  // full stick up the screen: +z
    const Vector3 ahead = hand->GetHandEndPosition();
    EXPECT_GT(ahead.z, start.z + 1.0f);
    EXPECT_GT(hand->GetHandRestLength(), hand->minLength + 0.3f) << "pushing straight out grows the rope";
    EXPECT_TRUE(RopeIsSane());
    // The second push starts from the extended rope and turns sideways, which is where tangling
    // would show.
    Steer(140, 0, 60);  // right: +x
    EXPECT_GT(hand->GetHandEndPosition().x, ahead.x + 0.5f);
    EXPECT_TRUE(RopeIsSane());
    // Holds because Steer runs two more frames after lifting the finger: one for the control to
    // write the manager, one for the player to read it.
    EXPECT_FALSE(InputManager::IsPointerDown());
    EXPECT_FALSE(hand->isMoving) << "the finger is up";
}

TEST_F(HandRigTest, TheHandsBodyKnocksACrateOver) {
    Rigidbody* crate = nullptr;
    if (Entity* e = GetWorld().FindEntity("Crate")) crate = e->GetComponent<Rigidbody>();
    ASSERT_NE(crate, nullptr);
    // Read after SetUp's frames, so the crate's own settling on the table doesn't count as being
    // knocked.
    const Vector3 before = crate->GetTransform().Position();
    // Two seconds straight ahead bring the hand to the crate at z = 1, then one second to the left
    // sweeps the rope's body sideways.
    Steer(0, 140, 120);
    Steer(-140, 0, 60);
    EXPECT_GT(Vector3::Distance(crate->GetTransform().Position(), before), 0.3f);
    EXPECT_TRUE(RopeIsSane());
}

}  // namespace
}  // namespace lh::test
