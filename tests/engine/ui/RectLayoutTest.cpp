/*
 * Checks how a rectangle follows from its parent, anchors, pivot and size delta, and how screen
 * points are mapped back into local ones. The expected numbers can all be worked out by hand. Two
 * tests hang a child under the scaled panel that the fixture builds, one turns that panel, and one
 * sets up its own camera and board. The transforms are changed step by step within a test, so
 * later checks depend on what the earlier lines left behind.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

class RectLayoutTest : public test::EngineFixture {
protected:
    // A 400 x 200 root rectangle centred on (1000, 500), scaled 2.
    RectTransform& Parent() {
        // The pivot is left at its default, the middle, so the local rectangle runs from (-200,
        // -100) to (200, 100). Scale does not enter that rectangle, but in world space the panel
        // covers x 600 to 1400 and y 300 to 700.
        Entity* p = Entity::Create("Panel", {.rect = true});
        RectTransform* rt = p->GetRectTransform();
        rt->SetSizeDelta({400, 200});
        rt->SetLocalPosition({1000, 500, 0});
        rt->SetLocalScale({2, 2, 1});
        return *rt;
    }
};

TEST_F(RectLayoutTest, AnchorsPivotPositionAndSizeGiveTheRectangle) {
    RectTransform& parent = Parent();
    EXPECT_EQ(parent.GetRect(), Rect(-200, -100, 400, 200));
    Entity* child = Entity::Create("Bar", {.parent = &parent, .rect = true});
    RectTransform& rt = *child->GetRectTransform();
    // Stretched across the parent's width and its lower half, 20 narrower and 10 taller.
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({1, 0.5f});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta({-20, 10});
    rt.SetAnchoredPosition({5, 6});
    // The anchors span 400 x 100 of the parent, and the size delta (-20, 10) makes that 380 x 110.
    // With the pivot at (0, 0) the child's own rectangle starts at its origin.
    EXPECT_EQ(rt.GetRect(), Rect(0, 0, 380, 110));
    EXPECT_EQ(rt.LocalPosition(), Vector3(-195, -94, 0))
        << "pivot at the lower-left anchor (-200, -100) + (5, 6)";
    EXPECT_EQ(rt.RectInParentSpace(), Rect(-195, -94, 380, 110));
    Vector3 corners[4];
    rt.GetWorldCorners(corners);
    // Corner 0 is the minimum and corner 2 the maximum, both taken through the parent's scale:
    // 1000 + 2 * -195 = 610 and 1000 + 2 * (-195 + 380) = 1370.
    EXPECT_TRUE(Vector3::Approximately(corners[0], {610, 312, 0}, 1e-3f));
    EXPECT_TRUE(Vector3::Approximately(corners[2], {1370, 532, 0}, 1e-3f));

    // The parent grows: the stretched child follows, keeping its offsets.
    parent.SetSizeDelta({600, 200});
    // The left anchor is now at -300, so x becomes -300 + 5 and the width 600 - 20, although no
    // setter was called on the child.
    EXPECT_FLOAT_EQ(rt.GetRect().width, 580);
    EXPECT_FLOAT_EQ(rt.LocalPosition().x, -295);

    // Axis 0 is the width. The anchors stay where they are, so the size delta has to make up the
    // difference: 100 - 600 = -500.
    rt.SetSizeWithCurrentAnchors(0, 100);
    EXPECT_FLOAT_EQ(rt.SizeDelta().x, -500);
    EXPECT_FLOAT_EQ(rt.GetRect().width, 100);

    // Moving the local position moves the anchored position with it.
    rt.SetLocalPosition({-290, -90, 0});
    EXPECT_EQ(rt.AnchoredPosition(), Vector2(10, 10));
}

TEST_F(RectLayoutTest, CentredPivotAndAnchorsPlaceTheRectangleAroundItsAnchor) {
    RectTransform& parent = Parent();
    Entity* child = Entity::Create("Badge", {.parent = &parent, .rect = true});
    RectTransform& rt = *child->GetRectTransform();
    rt.SetAnchorMin({1, 1});
    rt.SetAnchorMax({1, 1});
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta({40, 20});
    rt.SetAnchoredPosition({-30, -15});
    EXPECT_EQ(rt.GetRect(), Rect(-20, -10, 40, 20));
    // Both anchors are the same point, (200, 100), so there is no span and the size delta is the
    // size. The centre lands on (170, 85), and half the size off that gives (150, 75).
    EXPECT_EQ(rt.RectInParentSpace(), Rect(150, 75, 40, 20))
        << "centred 30 left, 15 below the top-right corner";
}

TEST_F(RectLayoutTest, ScreenPointToLocalPointWithoutACamera) {
    RectTransform& parent = Parent();
    parent.SetLocalEulerAngles({0, 0, 90});
    Vector2 local;
    // Turned a quarter counter-clockwise and scaled 2: local +x points along world +y.
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, {1000, 700}, nullptr, local));
    // Without a camera, screen coordinates are read as world coordinates. The point is 200 above
    // the centre, and undoing the turn and the scale leaves 100 along local x.
    EXPECT_TRUE(Vector2::Approximately(local, {100, 0}, 1e-3f));
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(parent, {1000, 700}, nullptr));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(parent, {1300, 500}, nullptr))
        << "x 300 from the centre is local y -150, beyond the half height 100";
    // 150 to the right of the centre is local y -75, which is still within the half height.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(parent, {1150, 500}, nullptr));

    // Seen edge-on, the plane has no point under the screen.
    parent.SetLocalEulerAngles({0, 90, 0});
    EXPECT_FALSE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, {1000, 500}, nullptr, local));
}

TEST_F(RectLayoutTest, ScreenPointToLocalPointThroughACamera) {
    Entity* cam = Entity::Create("Camera");
    Camera* camera = cam->AddComponent<Camera>();
    Entity* board = Entity::Create("Board", {.rect = true});
    RectTransform& rt = *board->GetRectTransform();
    rt.SetSizeDelta({4, 4});
    rt.SetLocalPosition({0, 0, 10});
    Vector2 local;
    // The view is 1080 x 1920, so this is its centre: the ray runs straight along z and meets the
    // board at its pivot.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {540, 960}, camera, local));
    EXPECT_TRUE(Vector2::Approximately(local, {0, 0}, 1e-4f));
    // Three quarters across the view, at depth 10: x = 10 tan 30 * (1080 / 1920) / 2.
    const float x = 10 * std::tan(30 * Mathf::Deg2Rad) * (1080.0f / 1920.0f) * 0.5f;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {810, 960}, camera, local));
    EXPECT_NEAR(local.x, x, 1e-3f);
    EXPECT_NEAR(local.y, 0, 1e-3f);
    // The board reaches 2 to each side. The hit at x of about 1.62 is inside, while pixel 1079
    // meets the plane at about 3.24.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {810, 960}, camera));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {1079, 960}, camera));
    Vector2 s = RectTransformUtility::WorldToScreenPoint(camera, {0, 0, 10});
    EXPECT_TRUE(Vector2::Approximately(s, {540, 960}, 1e-2f));

    // Nothing but the depth changes, so the failure comes from the plane lying at a negative
    // distance along the ray.
    rt.SetLocalPosition({0, 0, -10});
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {540, 960}, camera, local))
        << "a plane behind the camera is not under any screen point";
}

}  // namespace
}  // namespace lh
