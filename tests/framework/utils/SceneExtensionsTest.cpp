/*
 * Checks the scene helpers for rotations, children, components and rectangle sizes against a small
 * world that each test builds for itself. The fixture makes that world current before any entity
 * is created. Ordinary destruction is completed by ending the frame, so tests call EndFrame before
 * looking for the result, while the immediate variant is checked straight away.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/World.h"
#include "framework/utils/SceneExtensions.h"

namespace lh {
namespace {

namespace X = Extensions;

// The tag tells instances apart when a search returns several.
struct Marker : Component {
    explicit Marker(std::string name = {}) : tag(std::move(name)) {}
    std::string tag;
};

// Destroys a sibling when destroyed, to stir the child list during DestroyChildrenImmediate.
struct SiblingKiller : Component {
    // Null means that nothing else is destroyed. Otherwise the entity must still exist when the
    // hook runs, since this is a plain pointer.
    Entity* victim = nullptr;
    void OnDestroy() override {
        if (victim) World::DestroyImmediate(victim);
    }
};

class SceneExtensions : public ::testing::Test {
protected:
    void SetUp() override { world_.MakeCurrent(); }
    Entity* Child(Entity* parent, const char* name, bool active = true) {
        Entity::Options o;
        o.parent = &parent->GetTransform();
        o.active = active;
        return Entity::Create(name, o);
    }

    World world_;
};

TEST_F(SceneExtensions, SetsOneLocalAngleKeepingTheOthers) {
    Transform& t = Entity::Create("e")->GetTransform();
    t.SetLocalEulerAngles({10, 20, 30});
    X::SetLocalRotationY(t, 50);
    // The angles are read back from a stored rotation, so they are compared with a tolerance
    // rather than exactly.
    EXPECT_TRUE(Vector3::Approximately(t.LocalEulerAngles(), {10, 50, 30}, 1e-3f));
    X::SetLocalRotationZ(t, 0);
    EXPECT_NEAR(X::GetLocalRotationX(t), 10, 1e-3f);
    EXPECT_NEAR(X::GetLocalRotationY(t), 50, 1e-3f);
    EXPECT_NEAR(X::GetLocalRotationZ(t), 0, 1e-3f);
    X::ResetLocalRotation(t);
    EXPECT_TRUE(Quaternion::Approximately(t.LocalRotation(), Quaternion::Identity()));
}

TEST_F(SceneExtensions, ConstraintsWrapThenClampEachAngle) {
    Entity* parent = Entity::Create("parent");
    // The parent's yaw of 90 makes local and world angles differ, so a helper working in the wrong
    // space is caught.
    parent->GetTransform().SetEulerAngles({0, 90, 0});
    Transform& t = Child(parent, "child")->GetTransform();
    // Local yaw 270 wraps to -90 and clamps to -45, read back as 315; pitch 20 is inside 30.
    t.SetLocalEulerAngles({20, 270, 0});
    X::ConstraintLocalRotation(t, 30, 45, 10);
    EXPECT_TRUE(Vector3::Approximately(t.LocalEulerAngles(), {20, 315, 0}, 1e-2f));
    t.SetLocalEulerAngles({50, 100, 0});
    X::ConstraintLocalRotationX(t, 30);  // only x changes
    // Pitch 50 is clamped to 30. Yaw 100 would also have been cut if the limit had reached the
    // other axes.
    EXPECT_TRUE(Vector3::Approximately(t.LocalEulerAngles(), {30, 100, 0}, 1e-2f));
    // World yaw: 90 from the parent plus local 100 is 190, which wraps to -170 and clamps to -60.
    X::ConstraintRotation(t, 90, 60, 90);
    // Angles read back as 0 to 360, so -60 appears as 300. The pitch of 30 is within its limit of
    // 90 and stays.
    EXPECT_NEAR(X::GetRotationY(t), 300, 1e-2f);
    EXPECT_NEAR(X::GetRotationX(t), 30, 1e-2f);
    X::ResetRotation(t);
    // For the world rotation to be identity, the child's local rotation has to cancel the parent's
    // 90 degrees.
    EXPECT_TRUE(Quaternion::Approximately(t.Rotation(), Quaternion::Identity()));
}

TEST_F(SceneExtensions, ChildrenAreListedAndDestroyed) {
    Entity* parent = Entity::Create("parent");
    Entity* a = Child(parent, "a");
    Entity* b = Child(parent, "b");
    Entity* c = Child(parent, "c");
    EXPECT_EQ(X::GetChilds(parent->GetTransform()),
              (std::vector<Transform*>{&a->GetTransform(), &b->GetTransform(), &c->GetTransform()}));

    // These references become empty when their entity is destroyed, so they can be asked
    // afterwards, unlike the plain pointers.
    Ref<Entity> ra(a), rb(b), rc(c);
    X::DestroyChildren(*parent);
    EXPECT_EQ(parent->GetTransform().ChildCount(), 3);  // still there until the frame ends
    world_.EndFrame();
    EXPECT_TRUE(ra.IsEmpty() && rb.IsEmpty() && rc.IsEmpty());
    EXPECT_EQ(parent->GetTransform().ChildCount(), 0);
}

TEST_F(SceneExtensions, ImmediateDestructionSurvivesChildrenDestroyingSiblings) {
    Entity* parent = Entity::Create("parent");
    Entity* first = Child(parent, "first");
    Entity* second = Child(parent, "second");
    Entity* last = Child(parent, "last");
    last->AddComponent<SiblingKiller>()->victim = second;  // last goes first and takes second with it
    Ref<Entity> r1(first), r2(second), r3(last);
    // Destroying the last child also removes the second, so three children become one in a single
    // step. A loop over a count or pointers taken beforehand would run into an entity that is
    // gone.
    X::DestroyChildrenImmediate(*parent);
    EXPECT_TRUE(r1.IsEmpty() && r2.IsEmpty() && r3.IsEmpty());
    EXPECT_EQ(parent->GetTransform().ChildCount(), 0);
}

TEST_F(SceneExtensions, TryAddAndTryRemoveComponents) {
    Entity* e = Entity::Create("e");
    // The helpers take any component and act on the entity it belongs to; the transform serves as
    // that handle here.
    Component& anchor = e->GetTransform();
    EXPECT_TRUE(X::TryAddComponent<Marker>(anchor));
    EXPECT_FALSE(X::TryAddComponent<Marker>(anchor));
    std::vector<Marker*> markers;
    e->GetComponents(markers);
    // The refused second call must not have added another marker, which its return value alone
    // would not show.
    EXPECT_EQ(markers.size(), 1u);
    EXPECT_TRUE(X::TryRemoveComponent<Marker>(anchor));
    // The removal is complete only once the frame ends, so the lookup comes after it.
    world_.EndFrame();
    EXPECT_EQ(e->GetComponent<Marker>(), nullptr);
    EXPECT_FALSE(X::TryRemoveComponent<Marker>(anchor));
}

TEST_F(SceneExtensions, FindsComponentsOfInactiveAndDisabledObjectsInSceneOrder) {
    Entity* root1 = Entity::Create("root1");
    root1->AddComponent<Marker>("r1");
    Entity* hidden = Child(root1, "hidden", false);
    hidden->AddComponent<Marker>("hidden");
    Entity* root2 = Entity::Create("root2");
    root2->AddComponent<Marker>("r2")->SetEnabled(false);
    Entity* kept = Entity::Create("kept");
    kept->AddComponent<Marker>("persistent");
    kept->MarkPersistent();
    std::vector<std::string> tags;
    for (Marker* m : X::FindObjectsOfTypeIncludingDisabled<Marker>()) tags.push_back(m->tag);
    // The inactive child and the disabled component are included, a child follows its parent, and
    // the persistent entity is left out.
    EXPECT_EQ(tags, (std::vector<std::string>{"r1", "hidden", "r2"}));
}

TEST_F(SceneExtensions, SizeDeltaOfRectTransforms) {
    Entity::Options o;
    // This option gives the entity the RectTransform that the size helpers need.
    o.rect = true;
    Entity* image = Entity::Create("image", o);
    Component& c = image->GetTransform();
    X::SetSizeDelta(c, {40, 20});
    X::SetSizeDeltaX(c, 60);
    // Only x changes, from (40, 20) to (60, 20); the y setter below likewise keeps the 60.
    EXPECT_EQ(image->GetRectTransform()->SizeDelta(), Vector2(60, 20));
    X::SetSizeDeltaY(c, 5);
    EXPECT_EQ(image->GetRectTransform()->SizeDelta(), Vector2(60, 5));

    CapturingLogSink log;
    Entity* plain = Entity::Create("plain");
    // Without a RectTransform there is no size to set, so the call logs one error naming the
    // entity.
    X::SetSizeDelta(plain->GetTransform(), {1, 1});
    EXPECT_EQ(log.Count(LogLevel::Error, "plain"), 1);
}

}  // namespace
}  // namespace lh
