/*
 * Checks poses, parenting and rectangle layout on entities created in the fixture's world. Each
 * test links transforms through the parent option or SetParent, then checks the resulting pose,
 * order or active state. The world pose follows from the local values and the parent's pose, so a
 * change to a parent must show in a child that was not itself touched.
 */
#include <gtest/gtest.h>

#include "engine/scene/RectTransform.h"
#include "engine/scene/World.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

using TransformTest = test::EngineFixture;

TEST_F(TransformTest, ChildWorldPoseComposesParentPose) {
    Entity* parent = Entity::Create("parent");
    Transform& p = parent->GetTransform();
    p.SetPosition({10, 0, 0});
    p.SetRotation(Quaternion::Euler(0, 90, 0));
    p.SetLocalScale({2, 2, 2});
    Entity* child = Entity::Create("child", {.parent = &p});
    Transform& c = child->GetTransform();
    c.SetLocalPosition({0, 0, 1});
    // Parent yaw 90 maps local forward to world right; scale 2 doubles the offset.
    EXPECT_TRUE(Vector3::Approximately(c.Position(), {12, 0, 0}, 1e-4f));
    EXPECT_TRUE(Vector3::Approximately(c.Forward(), Vector3::Right(), 1e-5f));
    // The inverse undoes the parent's steps backwards: (12, 0, 0) less (10, 0, 0) is (2, 0, 0),
    // turned back it is (0, 0, 2), and divided by scale 2 it is (0, 0, 1).
    EXPECT_TRUE(Vector3::Approximately(p.InverseTransformPoint(c.Position()), {0, 0, 1}, 1e-4f));
    // Directions take the rotation but not the scale; with the scale the result would have length
    // 2.
    EXPECT_TRUE(Vector3::Approximately(p.TransformDirection(Vector3::Forward()), Vector3::Right(), 1e-5f));
    // Moving the parent moves the child: the cached world pose is refreshed.
    p.SetPosition({0, 5, 0});
    EXPECT_TRUE(Vector3::Approximately(c.Position(), {2, 5, 0}, 1e-4f));
}

TEST_F(TransformTest, ReparentingKeepsOrResetsWorldPose) {
    Entity* a = Entity::Create("a");
    a->GetTransform().SetPosition({5, 0, 0});
    a->GetTransform().SetRotation(Quaternion::Euler(0, 45, 0));
    Entity* b = Entity::Create("b");
    b->GetTransform().SetPosition({1, 2, 3});
    b->GetTransform().SetParent(&a->GetTransform(), true);
    EXPECT_TRUE(Vector3::Approximately(b->GetTransform().Position(), {1, 2, 3}, 1e-4f));
    Entity* c = Entity::Create("c");
    c->GetTransform().SetPosition({1, 2, 3});
    // With false the local numbers stay and the world pose changes: yaw 45 turns (1, 2, 3) into
    // about (2.83, 2, 1.41), and the parent's x of 5 makes that (7.83, 2, 1.41).
    c->GetTransform().SetParent(&a->GetTransform(), false);
    EXPECT_TRUE(Vector3::Approximately(c->GetTransform().LocalPosition(), {1, 2, 3}, 1e-5f));
    EXPECT_FALSE(Vector3::Approximately(c->GetTransform().Position(), {1, 2, 3}, 1e-2f));
    // A cycle is refused.
    a->GetTransform().SetParent(&c->GetTransform());
    // c already hangs under a, so a has to stay a root.
    EXPECT_EQ(a->GetTransform().Parent(), nullptr);
}

TEST_F(TransformTest, SiblingOrderAndRootsOrder) {
    Entity* root = Entity::Create("root");
    Transform& r = root->GetTransform();
    Entity* x = Entity::Create("x", {.parent = &r});
    Entity* y = Entity::Create("y", {.parent = &r});
    Entity* z = Entity::Create("z", {.parent = &r});
    // The order x, y, z becomes z, x, y, which moves x and y up by one index.
    z->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(r.GetChild(0), &z->GetTransform());
    EXPECT_EQ(x->GetTransform().SiblingIndex(), 1);
    EXPECT_EQ(y->GetTransform().SiblingIndex(), 2);
    EXPECT_EQ(r.Find("y"), &y->GetTransform());
    EXPECT_EQ(r.Find("nope"), nullptr);
    Entity* second = Entity::Create("second");
    auto roots = GetWorld().SceneRoots();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0], root);
    EXPECT_EQ(roots[1], second);
}

TEST_F(TransformTest, ReparentUnderInactiveParentDeactivates) {
    Entity* off = Entity::Create("off", {.active = false});
    Entity* e = Entity::Create("e");
    // Only the parent changes; e's own flag stays on, so detaching it below makes it active again
    // without a SetActive call.
    e->GetTransform().SetParent(&off->GetTransform());
    EXPECT_FALSE(e->ActiveInHierarchy());
    e->GetTransform().SetParent(nullptr);
    EXPECT_TRUE(e->ActiveInHierarchy());
}

TEST_F(TransformTest, RectAnchorsPivotAndSize) {
    Entity* canvas = Entity::Create("canvas", {.rect = true});
    auto* root = canvas->GetRectTransform();
    root->SetRootSize({1080, 1920});
    root->SetSizeDelta({0, 0});
    root->SetAnchorMin({0, 0});
    root->SetAnchorMax({1, 1});
    Entity* panel = Entity::Create("panel", {.parent = root, .rect = true});
    auto* rt = panel->GetRectTransform();
    // Anchored to the top-right corner, pivot at its own top-right, 200 x 100.
    rt->SetAnchorMin({1, 1});
    rt->SetAnchorMax({1, 1});
    rt->SetPivot({1, 1});
    rt->SetSizeDelta({200, 100});
    // The offset counts from the anchor point, the root's corner (540, 960), which gives (530,
    // 940).
    rt->SetAnchoredPosition({-10, -20});
    // The root rect spans (-540..540, -960..960) around its pivot.
    EXPECT_TRUE(Vector3::Approximately(rt->LocalPosition(), {530, 940, 0}, 1e-3f));
    Rect r = rt->GetRect();
    // The rect is measured from the pivot: with pivot (1, 1) its lower corner lies the full 200
    // left and 100 below.
    EXPECT_FLOAT_EQ(r.x, -200);
    EXPECT_FLOAT_EQ(r.y, -100);
    // A stretched child follows the parent's size.
    Entity* fill = Entity::Create("fill", {.parent = rt, .rect = true});
    auto* f = fill->GetRectTransform();
    f->SetAnchorMin({0, 0});
    f->SetAnchorMax({1, 1});
    // The size delta is added to the span between the anchors: 200 - 20 = 180 and 100 - 20 = 80.
    f->SetSizeDelta({-20, -20});
    EXPECT_FLOAT_EQ(f->GetRect().width, 180);
    EXPECT_FLOAT_EQ(f->GetRect().height, 80);
    // Setting the local position keeps the anchored position in step.
    rt->SetLocalPosition({500, 900, 0});
    // The anchor point is still (540, 960), and (500, 900) lies (-40, -60) from it.
    EXPECT_TRUE(Vector2::Approximately(rt->AnchoredPosition(), {-40, -60}, 1e-3f));
}

}  // namespace
}  // namespace lh
