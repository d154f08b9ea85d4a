// Trigger entries and exits from real contacts, once per entry, on both sides.
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace lh::test {
namespace {

class Triggers : public PhysicsFixture {
protected:
    Entity* TriggerVolume(const Vector3& position, const Vector3& size) {
        Entity* e = StaticBox("Trigger", position, size);
        e->GetComponent<BoxCollider>()->SetTrigger(true);
        e->AddComponent<TriggerCounter>();
        return e;
    }
};

TEST_F(Triggers, BoxFallingThroughGetsExactlyOneEntryAndExitOnEachSide) {
    Entity* trigger = TriggerVolume({0, 0, 0}, {4, 0.5f, 4});
    Entity* box = DynamicBox("Box", {0, 3, 0});
    auto* boxCounter = box->AddComponent<TriggerCounter>();
    auto* triggerCounter = trigger->GetComponent<TriggerCounter>();
    int entryStep = -1;
    for (int n = 1; n <= 120; ++n) {
        Step();
        if (entryStep < 0 && triggerCounter->entered > 0) entryStep = n;
    }
    EXPECT_EQ(triggerCounter->entered, 1);
    EXPECT_EQ(triggerCounter->exited, 1);
    EXPECT_EQ(boxCounter->entered, 1);
    EXPECT_EQ(boxCounter->exited, 1);
    ASSERT_EQ(triggerCounter->others.size(), 1u);
    EXPECT_EQ(triggerCounter->others[0], box->GetComponent<Collider>());
    ASSERT_EQ(boxCounter->others.size(), 1u);
    EXPECT_EQ(boxCounter->others[0], trigger->GetComponent<Collider>());
    // The box's bottom reaches the volume's top (y 0.25) when 3 - g dt^2 n (n + 1) / 2 <= 0.75,
    // first at n = 41; contacts of a step are found from the poses it starts with, so the entry
    // comes in that step or the next, never early (a box test would report it steps before).
    EXPECT_GE(entryStep, 41);
    EXPECT_LE(entryStep, 42);
    EXPECT_LT(box->GetTransform().Position().y, -1.0f) << "a trigger does not stop what enters it";
}

TEST_F(Triggers, DestroyedOrDeactivatedObjectsStopReporting) {
    Entity* trigger = TriggerVolume({0, 0, 0}, {4, 4, 4});
    auto* counter = trigger->GetComponent<TriggerCounter>();
    Entity* a = DynamicBox("A", {0, 0, 0});
    Entity* b = DynamicBox("B", {1, 0, 0});
    for (Entity* e : {a, b}) e->GetComponent<Rigidbody>()->SetUseGravity(false);
    Step(2);
    ASSERT_EQ(counter->entered, 2);

    // Destruction is deferred to the end of the frame; the steps before it report nothing more.
    World::Destroy(a);
    world_.RunPhysicsStep();
    physics_.Step(kDt);
    world_.EndFrame();
    Step(3);
    EXPECT_EQ(counter->exited, 0) << "a destroyed object does not leave";

    b->SetActive(false);
    Step(3);
    EXPECT_EQ(counter->exited, 0) << "nor does a deactivated one";
    b->SetActive(true);
    Step(2);
    EXPECT_EQ(counter->entered, 3) << "coming back inside is a new entry";
}

TEST_F(Triggers, TriggerFlagChangesAtRunTime) {
    Entity* floor = StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    auto* floorCounter = floor->AddComponent<TriggerCounter>();
    Entity* box = DynamicBox("Box", {0, 0.6f, 0});
    Step(60);
    ASSERT_NEAR(box->GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_EQ(floorCounter->entered, 0) << "solid contacts are not trigger entries";
    floor->GetComponent<BoxCollider>()->SetTrigger(true);
    Step(60);
    EXPECT_LT(box->GetTransform().Position().y, 0.0f) << "the box falls into the former floor";
    EXPECT_EQ(floorCounter->entered, 1);
}

TEST_F(Triggers, StaticCollidersInsideAVolumeReportNothingButMovingBodiesDo) {
    Entity* trigger = TriggerVolume({0, 0, 0}, {4, 4, 4});
    StaticBox("LevelPiece", {0, 0, 0}, {1, 1, 1});
    Entity* pusher = KinematicBox("Pusher", {-5, 0, 0});
    auto* counter = trigger->GetComponent<TriggerCounter>();
    Step(3);
    EXPECT_EQ(counter->entered, 0);
    for (int i = 0; i < 60; ++i) {
        pusher->GetTransform().Translate({0.1f, 0, 0});
        Step();
    }
    EXPECT_EQ(counter->entered, 1) << "a kinematic body entering a volume is reported";
}

TEST_F(Triggers, TriggerRidingOnAMovingBodyReportsStaticColliders) {
    auto* postCounter = StaticBox("Post", {0, 0, 0}, {1, 1, 1})->AddComponent<TriggerCounter>();
    Entity* carrier = KinematicBox("Carrier", {-5, 0, 0}, {0.2f, 0.2f, 0.2f});
    Entity::Options o;
    o.parent = &carrier->GetTransform();
    Entity* sensor = Entity::Create("Sensor", o);
    auto* sensorBox = sensor->AddComponent<BoxCollider>();
    sensorBox->SetTrigger(true);
    auto* sensorCounter = sensor->AddComponent<TriggerCounter>();
    for (int i = 0; i < 100; ++i) {
        carrier->GetTransform().Translate({0.1f, 0, 0});
        Step();
    }
    EXPECT_EQ(sensorBox->AttachedRigidbody(), carrier->GetComponent<Rigidbody>());
    EXPECT_EQ(sensorCounter->entered, 1);
    EXPECT_EQ(sensorCounter->exited, 1);
    EXPECT_EQ(postCounter->entered, 1) << "the static side hears of it too";
}

// A volume that destroys whatever enters it, at once, as a destroy trigger with immediate
// destruction would: the pairs still queued for that step must not reach the dead.
class Shredder : public Component {
public:
    int shredded = 0;

protected:
    void OnTriggerEntered(Collider& other) override {
        ++shredded;
        World::DestroyImmediate(&other.GetEntity());
    }
};

TEST_F(Triggers, HandlersMayDestroyWhatEnteredAtOnce) {
    Entity* trigger = TriggerVolume({0, 0, 0}, {6, 1, 6});
    auto* shredder = trigger->AddComponent<Shredder>();
    auto* counter = trigger->GetComponent<TriggerCounter>();
    for (float x : {-1.5f, 0.0f, 1.5f}) DynamicBox("Victim", {x, 1.4f, 0});
    Step(30);
    EXPECT_EQ(shredder->shredded, 3);
    EXPECT_EQ(world_.FindEntity("Victim"), nullptr);
    EXPECT_EQ(counter->exited, 0);
    EXPECT_EQ(physics_.TriggerPairCount(), 0u);
}

// A staff knocked into a thin volume at speed must be paid for: bodies that move further in a step
// than their own thickness are swept against the triggers between their poses, whatever their
// detection mode. A ball of 0.2 at 30 units/s moves 0.5 a step, more than it and a 0.05 volume.
struct ThinTriggerCase {
    const char* name;
    CollisionDetectionMode mode;
    Vector3 velocity;
    float offsetX;  // where the ball passes, sideways from the volume's centre
    int entries;
};

class ThinTriggers : public PhysicsFixture, public ::testing::WithParamInterface<ThinTriggerCase> {};

TEST_P(ThinTriggers, FastBallCrossingAThinVolumeEntersAndLeavesOnce) {
    const ThinTriggerCase& c = GetParam();
    Entity* trigger = StaticBox("Trigger", {0, 0, 0}, {4, 0.05f, 4});
    trigger->GetComponent<BoxCollider>()->SetTrigger(true);
    auto* triggerCounter = trigger->AddComponent<TriggerCounter>();
    Entity* ball = Entity::Create("Ball");
    // Steps land the centre at 0.25 and -0.25: neither overlaps the volume.
    ball->GetTransform().SetPosition({c.offsetX, 2.25f, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(0.1f);
    auto* body = ball->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetCollisionDetectionMode(c.mode);
    body->SetVelocity(c.velocity);
    auto* ballCounter = ball->AddComponent<TriggerCounter>();
    Step(12);
    EXPECT_LT(ball->GetTransform().Position().y, -2.0f) << "a trigger does not stop what crosses it";
    EXPECT_EQ(triggerCounter->entered, c.entries);
    EXPECT_EQ(triggerCounter->exited, c.entries);
    EXPECT_EQ(ballCounter->entered, c.entries);
    EXPECT_EQ(physics_.TriggerPairCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThinTriggers,
    ::testing::Values(ThinTriggerCase{"Discrete", CollisionDetectionMode::Discrete, {0, -30, 0}, 0, 1},
                      ThinTriggerCase{"Continuous", CollisionDetectionMode::Continuous, {0, -30, 0}, 0, 1},
                      ThinTriggerCase{"Slanted", CollisionDetectionMode::Discrete, {6, -30, 0}, -1, 1},
                      ThinTriggerCase{"PassingBeside", CollisionDetectionMode::Discrete, {0, -30, 0}, 2.2f, 0}),
    [](const ::testing::TestParamInfo<ThinTriggerCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace lh::test
