// Ray casts, sphere casts with all hits, overlaps; layer masks and the global trigger setting.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/physics/CapsuleCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace lh::test {
namespace {

// Supplies the row of boxes and the hit list that the cast tests share. PhysicsFixture provides
// the physics_ object they query and the StaticBox builder.
class Queries : public PhysicsFixture {
protected:
    // Unit boxes centred at x = 2, 4, 6 on layers 0, 8, 0.
    void RowOfThree() {
        a_ = StaticBox("A", {2, 0, 0}, {1, 1, 1}, 0);
        // B alone sits on another layer, so a mask can drop the middle box or pick it alone,
        // showing that filtering happens per collider and not by cutting the row short.
        b_ = StaticBox("B", {4, 0, 0}, {1, 1, 1}, 8);
        c_ = StaticBox("C", {6, 0, 0}, {1, 1, 1}, 0);
    }
    Entity *a_ = nullptr, *b_ = nullptr, *c_ = nullptr;
    std::vector<RaycastHit> hits_;
};

TEST_F(Queries, SphereCastAllReturnsEveryBoxInARowNearestFirst) {
    RowOfThree();
    // The direction has length 2 on purpose: distances must still come out in world units. Were
    // they counted in multiples of the vector, A would be reported at 0.625 instead of 1.25.
    ASSERT_EQ(physics_.SphereCastAll({0, 0, 0}, 0.25f, {2, 0, 0}, hits_, 10.0f), 3);
    // The sphere's front touches a face at x = centre - 0.5 after travelling that minus its radius.
    const float expected[] = {1.25f, 3.25f, 5.25f};
    Entity* order[] = {a_, b_, c_};
    for (int i = 0; i < 3; ++i) {
        // Adds the index to the failure messages below, since the same expectations run for three
        // boxes.
        SCOPED_TRACE(i);
        EXPECT_EQ(hits_[static_cast<size_t>(i)].collider, order[i]->GetComponent<Collider>());
        EXPECT_EQ(hits_[static_cast<size_t>(i)].transform, &order[i]->GetTransform());
        EXPECT_NEAR(hits_[static_cast<size_t>(i)].distance, expected[i], 2e-3f);
        EXPECT_TRUE(Vector3::Approximately(hits_[static_cast<size_t>(i)].normal, {-1, 0, 0}, 1e-3f));
        // The contact point lies one radius ahead of where the sphere's centre stops: for A, 1.25
        // + 0.25 = 1.5, which is the box's near face.
        EXPECT_TRUE(
            Vector3::Approximately(hits_[static_cast<size_t>(i)].point, {expected[i] + 0.25f, 0, 0}, 5e-3f));
        // StaticBox adds a collider without a body, so the hit has no rigidbody to name; code
        // reading hits must allow for null here.
        EXPECT_EQ(hits_[static_cast<size_t>(i)].rigidbody, nullptr);
    }
}

TEST_F(Queries, SphereCastHonoursTheLayerMaskAndTheDistance) {
    RowOfThree();
    // The inverted bit keeps all layers but 8, leaving A and C. C must still be found although B
    // stands between them.
    ASSERT_EQ(physics_.SphereCastAll({0, 0, 0}, 0.25f, {1, 0, 0}, hits_, 10.0f, ~(1u << 8)), 2);
    EXPECT_EQ(hits_[0].collider, a_->GetComponent<Collider>());
    EXPECT_EQ(hits_[1].collider, c_->GetComponent<Collider>());
    EXPECT_EQ(physics_.SphereCastAll({0, 0, 0}, 0.25f, {1, 0, 0}, hits_, 10.0f, 1u << 8), 1);
    EXPECT_EQ(physics_.SphereCastAll({0, 0, 0}, 0.25f, {1, 0, 0}, hits_, 3.0f), 1) << "B's face is 3.25 away";
    // A is touched after 1.25, so a limit of 1.2 stops just short of the first box.
    EXPECT_EQ(physics_.SphereCastAll({0, 0, 0}, 0.25f, {1, 0, 0}, hits_, 1.2f), 0);
    EXPECT_EQ(physics_.SphereCastAll({0, 0, 0}, 0.25f, {-1, 0, 0}, hits_, 10.0f), 0);
}

TEST_F(Queries, SphereCastCountsCollidersOverlappingItsStart) {
    RowOfThree();
    // The cast starts at A's centre. An overlap at the start counts as a hit at distance 0 and so
    // sorts ahead of B, which is touched after 1.25.
    ASSERT_EQ(physics_.SphereCastAll({2, 0, 0}, 0.25f, {1, 0, 0}, hits_, 10.0f), 3);
    EXPECT_EQ(hits_[0].collider, a_->GetComponent<Collider>());
    EXPECT_EQ(hits_[0].distance, 0.0f);
    EXPECT_TRUE(Vector3::Approximately(hits_[0].normal, {-1, 0, 0})) << "the reverse of the cast direction";
    RaycastHit hit;
    // Clearing bit 0 removes both A and C, so the single-hit version must pass over the overlapped
    // box and report B.
    ASSERT_TRUE(physics_.SphereCast({2, 0, 0}, 0.25f, {1, 0, 0}, hit, 10.0f, ~1u));
    EXPECT_EQ(hit.collider, b_->GetComponent<Collider>()) << "A is on layer 0, masked out";
}

TEST_F(Queries, TriggersFollowTheGlobalSettingUnlessTheQuerySaysOtherwise) {
    RowOfThree();
    b_->GetComponent<BoxCollider>()->SetTrigger(true);
    EXPECT_TRUE(physics_.QueriesHitTriggers());
    EXPECT_EQ(physics_.SphereCastAll({0, 0, 0}, 0.25f, {1, 0, 0}, hits_), 3);
    physics_.SetQueriesHitTriggers(false);
    EXPECT_EQ(physics_.SphereCastAll({0, 0, 0}, 0.25f, {1, 0, 0}, hits_), 2);
    // The global setting is still off here, so finding all three shows that the argument of a
    // single query overrides it.
    EXPECT_EQ(physics_.SphereCastAll({0, 0, 0}, 0.25f, {1, 0, 0}, hits_, 100.0f, kAllLayers,
                                     QueryTriggerInteraction::Collide),
              3);
    RaycastHit hit;
    physics_.SetQueriesHitTriggers(true);
    // The ray starts in the gap between A, ending at 2.5, and B, starting at 3.5. With the global
    // setting back on, only the Ignore argument makes it skip B and reach C.
    ASSERT_TRUE(
        physics_.Raycast({3, 0, 0}, {1, 0, 0}, hit, 100.0f, kAllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, c_->GetComponent<Collider>());
    std::vector<Collider*> found;
    EXPECT_EQ(physics_.OverlapSphere({4, 0, 0}, 0.1f, found, kAllLayers, QueryTriggerInteraction::Ignore), 0);
    EXPECT_EQ(physics_.OverlapSphere({4, 0, 0}, 0.1f, found), 1);
}

TEST_F(Queries, RaycastReturnsTheNearestHitWithItsPointAndNormal) {
    RowOfThree();
    RaycastHit hit;
    // The ray runs 0.2 above the axis, still within the boxes' half height of 0.5, so the point
    // check also proves that the hit keeps the ray's own height.
    ASSERT_TRUE(physics_.Raycast({0, 0.2f, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, a_->GetComponent<Collider>());
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
    EXPECT_TRUE(Vector3::Approximately(hit.point, {1.5f, 0.2f, 0}, 1e-4f));
    EXPECT_TRUE(Vector3::Approximately(hit.normal, {-1, 0, 0}, 1e-4f));
    // The mask is applied before the nearest hit is chosen: A is closer but filtered out, and must
    // not block the ray to B.
    ASSERT_TRUE(physics_.Raycast({0, 0.2f, 0}, {1, 0, 0}, hit, 100.0f, 1u << 8));
    EXPECT_EQ(hit.collider, b_->GetComponent<Collider>());
    EXPECT_FALSE(physics_.Raycast({0, 0.2f, 0}, {1, 0, 0}, hit, 1.4f));
    EXPECT_FALSE(physics_.Raycast({0, 2.0f, 0}, {1, 0, 0}, hit)) << "passes above the row";
    EXPECT_FALSE(physics_.Raycast({0, 0, 0}, {0, 0, 0}, hit)) << "no direction, no hit";
    EXPECT_EQ(physics_.RaycastAll({0, 0, 0}, {1, 0, 0}, hits_), 3);
}

// Rays differ from sphere casts here: a sphere cast reports a collider it starts in at distance 0,
// while a ray leaves it out and goes on to the next one.
TEST_F(Queries, RayStartingInsideAColliderDoesNotHitIt) {
    RowOfThree();
    RaycastHit hit;
    ASSERT_TRUE(physics_.Raycast({2, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, b_->GetComponent<Collider>());
}

TEST_F(Queries, CapsuleOverlapFindsTouchingAndOverlappingColliders) {
    // A capsule of radius 0.5 around the segment (0,0,0)-(0,2,0).
    Entity* touching = StaticBox("Touching", {1.0f, 1.0f, 0}, {1, 1, 1});  // face at x = 0.5
    // Spans y 2.1 to 2.3, wholly within the upper cap that ends at 2.5, so a test against the
    // surface alone would miss it.
    Entity* inside = StaticBox("Inside", {0, 2.2f, 0}, {0.2f, 0.2f, 0.2f});
    StaticBox("Apart", {1.2f, 1.0f, 0}, {1, 1, 1});      // face at x = 0.7
    StaticBox("BelowCap", {0, -0.8f, 0}, {1, 0.2f, 1});  // top at -0.7
    // Its right face is at x = -0.3, well within the radius. It counts in the unmasked query and
    // drops out once layer 9 is masked.
    Entity* other = StaticBox("OtherLayer", {-0.8f, 1.0f, 0}, {1, 1, 1}, 9);
    std::vector<Collider*> found;
    ASSERT_EQ(physics_.OverlapCapsule({0, 0, 0}, {0, 2, 0}, 0.5f, found), 3);
    // The expected order is the order in which the boxes were created, not their distance from the
    // capsule.
    EXPECT_EQ(found[0], touching->GetComponent<Collider>());
    EXPECT_EQ(found[1], inside->GetComponent<Collider>());
    EXPECT_EQ(found[2], other->GetComponent<Collider>());
    EXPECT_EQ(physics_.OverlapCapsule({0, 0, 0}, {0, 2, 0}, 0.5f, found, ~(1u << 9)), 2);
}

TEST_F(Queries, CapsuleColliderOverlapLikeTheHelperComputesIt) {
    // The framework's helper turns a capsule collider into its segment end points.
    Entity* e = Entity::Create("Probe");
    e->GetTransform().SetPosition({0, 1, 0});
    auto* capsule = e->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(3.0f);
    capsule->SetTrigger(true);
    Entity* near = StaticBox("Near", {0, 3.2f, 0}, {1, 1, 1});  // bottom at 2.7, capsule top at 2.5
    std::vector<Collider*> found;
    // Height includes both caps, so the segment's half length is 3 * 0.5 - 0.5 = 1. With the
    // entity at y = 1 the end points are y = 0 and y = 2.
    float offset = capsule->Height() * 0.5f - capsule->Radius();
    Vector3 p0 = e->GetTransform().TransformPoint(capsule->Center() - Vector3::Up() * offset);
    Vector3 p1 = e->GetTransform().TransformPoint(capsule->Center() + Vector3::Up() * offset);
    physics_.OverlapCapsule(p0, p1, capsule->Radius(), found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], capsule) << "the capsule overlaps itself, not the box 0.2 above it";
    // The box's bottom is now at 2.4, below the capsule's top at 2.5. No step runs in between, so
    // the query must see the new pose at once.
    near->GetTransform().SetPosition({0, 2.9f, 0});
    // The list still holds the capsule from the first call. A size of 2 afterwards means the query
    // replaces its contents; appending would give 3.
    physics_.OverlapCapsule(p0, p1, capsule->Radius(), found);
    EXPECT_EQ(found.size(), 2u);
}

TEST_F(Queries, BoundsAreTheWorldBoxOfTheShape) {
    Entity* e = StaticBox("Box", {1, 2, 3}, {2, 4, 6});
    Bounds b = e->GetComponent<Collider>()->GetBounds();
    EXPECT_TRUE(Vector3::Approximately(b.center, {1, 2, 3}, 1e-4f));
    // Extents are half sizes: a box of 2 x 4 x 6 gives 1, 2, 3.
    EXPECT_TRUE(Vector3::Approximately(b.extents, {1, 2, 3}, 1e-3f));
}

struct LayerJsonCase {
    const char* name;
    const char* json;
    const char* error;  // "" when it loads
};

class LayerMatrixJson : public ::testing::TestWithParam<LayerJsonCase> {
protected:
    // Layer names are static state shared by the whole test program, so they are reset before each
    // case as well as after it. The names registered here are those the JSON cases refer to.
    void SetUp() override {
        Layers::Reset();
        Layers::SetName(9, "Hand");
        Layers::SetName(11, "Triggers");
    }
    void TearDown() override { Layers::Reset(); }
};

TEST_P(LayerMatrixJson, ReadsIgnoredPairsOrNamesTheFault) {
    const LayerJsonCase& c = GetParam();
    LayerMatrix m;
    // Starts from a matrix that differs from the default, so that a failed load which reset it
    // would be caught by the comparison with the copy.
    m.Set(1, 2, false);
    LayerMatrix before = m;
    std::string error = LayerMatrix::FromJson(nlohmann::json::parse(c.json), m);
    if (std::string(c.error).empty()) {
        EXPECT_EQ(error, "");
    } else {
        // Looks for a substring, which lets a case give only the telling part of the message.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(m, before) << "a faulty value changes nothing";
    }
}

// Messages carry a path into the JSON: ignore/0/1 is the second entry of the first pair. The last
// argument turns each case's name into the test's suffix, so names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayerMatrixJson,
    ::testing::Values(LayerJsonCase{"Empty", R"({})", ""},
                      LayerJsonCase{"Pairs", R"({"ignore": [["Hand", "Hand"], ["Hand", 11]]})", ""},
                      LayerJsonCase{"NotObject", R"([1])", "layerCollisions: expected an object"},
                      LayerJsonCase{"UnknownKey", R"({"ignor": []})", "layerCollisions/ignor: unknown key"},
                      LayerJsonCase{"NotPair", R"({"ignore": [["Hand"]]})",
                                    "layerCollisions/ignore/0: expected a pair"},
                      LayerJsonCase{"UnknownName", R"({"ignore": [["Hand", "Feet"]]})",
                                    "layerCollisions/ignore/0/1: unknown layer \"Feet\""},
                      LayerJsonCase{"IndexRange", R"({"ignore": [[0, 32]]})",
                                    "ignore/0/1: layer index 32 is outside 0..31"},
                      LayerJsonCase{"WrongKind", R"({"ignore": [[true, 1]]})",
                                    "ignore/0/0: expected a layer name or index"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(LayerMatrixRead, ListedPairsStopCollidingBothWaysAndTheRestStillDo) {
    Layers::Reset();
    Layers::SetName(9, "Hand");
    LayerMatrix m;
    ASSERT_EQ(LayerMatrix::FromJson(nlohmann::json::parse(R"({"ignore": [["Hand", 3]]})"), m), "");
    EXPECT_FALSE(m.Collides(9, 3));
    EXPECT_FALSE(m.Collides(3, 9));
    EXPECT_TRUE(m.Collides(9, 9));
    EXPECT_TRUE(m.Collides(0, 3));
    // A mask has a set bit for each layer that still collides, so ignoring layer 3 clears just
    // that bit.
    EXPECT_EQ(m.Mask(9), ~(1u << 3));
    // Indices outside 0..31 answer false instead of reading beyond the matrix.
    EXPECT_FALSE(m.Collides(-1, 0));
    EXPECT_FALSE(m.Collides(0, 32));
    Layers::Reset();
}

TEST_F(Queries, ProjectSettingsApplyAllOrNothing) {
    Layers::Reset();
    Layers::SetName(9, "Hand");
    std::string error = physics_.ApplyProjectSettings(nlohmann::json::parse(
        R"({"layers": {"9": "Hand"}, "layerCollisions": {"ignore": [["Hand", "Hand"]]}, "gravity": [0, -5, 0],
            "queriesHitTriggers": false})"));
    EXPECT_EQ(error, "");
    EXPECT_FALSE(physics_.CollisionMatrix().Collides(9, 9));
    EXPECT_EQ(physics_.Gravity(), Vector3(0, -5, 0));
    EXPECT_FALSE(physics_.QueriesHitTriggers());

    // The gravity given here is valid and only the other value is faulty, so an unchanged gravity
    // proves that everything is checked before anything is applied.
    error = physics_.ApplyProjectSettings(
        nlohmann::json::parse(R"({"gravity": [0, -9.81, 0], "queriesHitTriggers": "yes"})"));
    EXPECT_NE(error.find("queriesHitTriggers"), std::string::npos) << error;
    EXPECT_EQ(physics_.Gravity(), Vector3(0, -5, 0)) << "nothing applied";
    // A vector with two components is refused, and the message names the key at fault.
    EXPECT_NE(physics_.ApplyProjectSettings(nlohmann::json::parse(R"({"gravity": [0, 1]})")).find("gravity"),
              std::string::npos);
    Layers::Reset();
}

}  // namespace
}  // namespace lh::test
