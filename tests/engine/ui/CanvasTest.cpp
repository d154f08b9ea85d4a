/*
 * Checks how canvases fit the screen and in what order they and their graphics are drawn. Each
 * case changes the scene or the screen first, then calls Canvas::RefreshAll, and only then reads
 * scale, size or order, because those results are worked out by the refresh. Two orders are
 * involved: within one canvas, graphics follow the hierarchy, while between canvases the render
 * mode, the sorting order and nesting decide.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

class CanvasTest : public test::EngineFixture {};

TEST_F(CanvasTest, ScreenCanvasScalesItsReferenceResolutionToTheScreen) {
    // The reference resolution is 1080 x 1920. A match of 0 takes the scale from the width and 1
    // from the height, and the canvas size is the screen size divided by that scale. For 1920 x
    // 1080 at match 0 the scale is 1920 / 1080, so the height is 1080 * 1080 / 1920 = 607.5 units.
    // At 0.5 the scales 16/9 and 9/16 cancel out to exactly 1.
    struct Case {
        int w, h;
        float match;
        float scale;
        Vector2 size;  // canvas units
    } cases[] = {
        {1080, 1920, 0, 1, {1080, 1920}},
        {540, 960, 0, 0.5f, {1080, 1920}},
        {1920, 1080, 0, 1920.0f / 1080.0f, {1080, 607.5f}},
        {1920, 1080, 1, 1080.0f / 1920.0f, {1920 * 1920.0f / 1080.0f, 1920}},
        {1920, 1080, 0.5f, 1, {1920, 1080}},  // the two scales meet halfway in log space
    };
    Canvas& canvas = test::MakeScreenCanvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match));
        Screen::SetSize(c.w, c.h);
        canvas.matchWidthOrHeight = c.match;
        Canvas::RefreshAll();
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f);
        RectTransform& rt = *canvas.GetRectTransform();
        EXPECT_NEAR(rt.SizeDelta().x, c.size.x, 0.05f);
        EXPECT_NEAR(rt.SizeDelta().y, c.size.y, 0.05f);
        // Corner 0 is the bottom left and corner 2 the top right. The root's own scale turns
        // canvas units back into pixels, so whatever the match value, the rectangle spans the
        // screen from the origin.
        Vector3 corners[4];
        rt.GetWorldCorners(corners);
        EXPECT_TRUE(Vector3::Approximately(corners[0], {0, 0, 0}, 0.05f)) << "world space is screen pixels";
        EXPECT_TRUE(Vector3::Approximately(corners[2], {float(c.w), float(c.h), 0}, 0.05f));
    }
    // The last case left the screen at 1920 x 1080. With a constant pixel size the reference
    // resolution plays no part, and the size is simply the screen divided by 2.
    canvas.scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas.scaleFactor = 2;
    Canvas::RefreshAll();
    EXPECT_EQ(canvas.GetRectTransform()->SizeDelta(), Vector2(960, 540));
}

TEST_F(CanvasTest, CanvasPointAtTheCentreOfTheScreen) {
    // This screen is exactly half the reference in both directions, so the scale is 0.5 whichever
    // side is matched, and the canvas remains 1080 x 1920 units.
    Screen::SetSize(540, 960);
    Canvas& canvas = test::MakeScreenCanvas();
    Canvas::RefreshAll();
    RectTransform& rt = *canvas.GetRectTransform();
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {270, 480}, nullptr, local));
    EXPECT_TRUE(Vector2::Approximately(local, {0, 0}, 1e-4f)) << "the screen centre is the canvas centre";
    // The corner lies (270, 480) pixels from the centre, and dividing by the scale of 0.5 gives
    // (540, 960) units.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {540, 960}, nullptr, local));
    EXPECT_TRUE(Vector2::Approximately(local, {540, 960}, 1e-3f)) << "the top-right corner, in canvas units";

    // A camera's view centre, as a viewport point times the canvas size and scale, lands there too.
    Entity* camEntity = Entity::Create("Camera");
    camEntity->GetTransform().SetPosition({3, 4, 5});
    Camera* cam = camEntity->AddComponent<Camera>();
    // A point straight ahead of the camera projects to the viewport centre (0.5, 0.5), wherever
    // the camera stands.
    Vector3 v =
        cam->WorldToViewportPoint(cam->GetTransform().Position() + cam->GetTransform().Forward() * 8.0f);
    // Viewport coordinates start at the bottom left, so no centring is needed: 0.5 * 1080 * 0.5 =
    // 270 and 0.5 * 1920 * 0.5 = 480.
    Vector2 onCanvas{v.x * rt.SizeDelta().x * rt.LocalScale().x, v.y * rt.SizeDelta().y * rt.LocalScale().y};
    EXPECT_TRUE(Vector2::Approximately(onCanvas, {270, 480}, 1e-3f));

    // A child anchored at the centre sits at the screen centre in world space.
    Entity* dot = Entity::Create("Dot", {.parent = &rt, .rect = true});
    EXPECT_TRUE(Vector3::Approximately(dot->GetTransform().Position(), {270, 480, 0}, 1e-3f));
    EXPECT_EQ(dot->GetTransform().LossyScale().x, 0.5f);
}

TEST_F(CanvasTest, DrawOrderFollowsTheHierarchyAndSkipsInactiveGraphics) {
    Canvas& canvas = test::MakeScreenCanvas();
    Transform& root = canvas.GetTransform();
    Image& back = test::MakeImage(root, "Back", 0, 0, 100, 100);
    Entity& panel = test::MakeRect(root, "Panel", 0, 0, 100, 100);
    Image& icon = test::MakeImage(panel.GetTransform(), "Icon", 0, 0, 10, 10);
    // The text sits on the panel entity itself, so it is drawn before the panel's child icon,
    // although it was added later.
    Text* label = panel.AddComponent<Text>();
    Image& hidden = test::MakeImage(root, "Hidden", 0, 0, 10, 10);
    // A graphic can drop out in two ways, by its entity being inactive or by the component alone
    // being disabled, and both are covered here.
    hidden.GetEntity().SetActive(false);
    Image& off = test::MakeImage(root, "Off", 0, 0, 10, 10);
    off.SetEnabled(false);
    Image& front = test::MakeImage(root, "Front", 0, 0, 10, 10);

    Canvas::RefreshAll();
    std::vector<Graphic*> order;
    for (const auto& g : canvas.DrawOrder()) order.push_back(g.Get());
    EXPECT_EQ(order, (std::vector<Graphic*>{&back, label, &icon, &front}));

    // The first sibling is drawn first and so lies beneath the rest.
    front.GetTransform().SetAsFirstSibling();
    Canvas::RefreshAll();
    EXPECT_EQ(canvas.DrawOrder().front().Get(), &front);
}

TEST_F(CanvasTest, CanvasesDrawWorldSpaceFirstThenBySortingOrder) {
    Canvas& top = test::MakeScreenCanvas("Top", 5);
    Canvas& bottom = test::MakeScreenCanvas("Bottom", -1);
    Canvas& middle = test::MakeScreenCanvas("Middle", 0);
    Entity* w = Entity::Create("World", {.rect = true});
    Canvas* world = w->AddComponent<Canvas>();
    world->renderMode = CanvasRenderMode::WorldSpace;
    // The high order would put this canvas last if the two modes were sorted together. It still
    // comes first, because world-space canvases are drawn before the screen ones.
    world->sortingOrder = 100;
    Canvas& nestedParent = middle;
    Entity* inner = Entity::Create("Inner", {.parent = &nestedParent.GetTransform(), .rect = true});
    Canvas* nested = inner->AddComponent<Canvas>();
    // A nested canvas takes its place right after its parent, so it comes before Top. The image
    // below belongs to the nearest canvas above it, which leaves Middle with nothing of its own to
    // draw.
    nested->sortingOrder = 1;
    Image& mine = test::MakeImage(inner->GetTransform(), "Mine", 0, 0, 5, 5);

    Canvas::RefreshAll();
    EXPECT_EQ(Canvas::InDrawOrder(), (std::vector<Canvas*>{world, &bottom, &middle, nested, &top}));
    ASSERT_EQ(nested->DrawOrder().size(), 1u);
    EXPECT_EQ(nested->DrawOrder()[0].Get(), &mine);
    EXPECT_TRUE(middle.DrawOrder().empty()) << "a nested canvas's graphics are its own";
    EXPECT_EQ(world->ScaleFactor(), 1.0f);
    EXPECT_EQ(world->EventCamera(), nullptr) << "no camera in the scene";
}

// Screens are shown and hidden in any order during play; what draws on top must follow the scene
// alone: equal sorting orders by hierarchy, nested canvases in hierarchy order within their root's
// place.
TEST_F(CanvasTest, DrawOrderDoesNotDependOnShowAndHideHistory) {
    Canvas& start = test::MakeScreenCanvas("Start", 0);
    Canvas& game = test::MakeScreenCanvas("Game", 0);
    Canvas& popup = test::MakeScreenCanvas("Popup", 3);
    // Makes a canvas on a child entity of the given parent, since a nested canvas must not be a
    // root of its own.
    auto nestedIn = [](Canvas& parent, const char* name, int order) {
        Entity* e = Entity::Create(name, {.parent = &parent.GetTransform(), .rect = true});
        Canvas* c = e->AddComponent<Canvas>();
        c->sortingOrder = order;
        return c;
    };
    Canvas* hud = nestedIn(game, "Hud", 10);  // its own order does not lift it out of its root
    Canvas* pause = nestedIn(game, "Pause", 0);
    // Start and Game have equal orders, so the hierarchy decides. Hud stays below Popup although
    // 10 exceeds 3, and comes before Pause although its number is higher, because nested canvases
    // go by hierarchy.
    const std::vector<Canvas*> expected{&start, &game, hud, pause, &popup};
    struct Toggle {
        const char* what;
        std::vector<Canvas*> hideThenShow;
    };
    // The rows run one after another on the same scene, so each starts from the history the
    // earlier ones left behind, yet the expected order is the same for all.
    const Toggle toggles[] = {
        {"as made", {}},
        {"the first screen hidden and shown", {&start}},
        {"screens shown again in reverse", {&game, &start}},
        {"a nested canvas hidden and shown", {hud}},
        {"both nested canvases, in reverse", {pause, hud}},
    };
    for (const Toggle& t : toggles) {
        SCOPED_TRACE(t.what);
        for (Canvas* c : t.hideThenShow) c->GetEntity().SetActive(false);
        // Refreshing while the canvases are hidden makes them really leave the drawing. Without
        // it, hiding and showing could cancel out before anything took notice.
        Canvas::RefreshAll();
        for (Canvas* c : t.hideThenShow) c->GetEntity().SetActive(true);
        Canvas::RefreshAll();
        EXPECT_EQ(Canvas::InDrawOrder(), expected);
    }
    // Moving a screen in the hierarchy moves it in the drawing.
    start.GetTransform().SetAsLastSibling();
    Canvas::RefreshAll();
    EXPECT_EQ(Canvas::InDrawOrder(), (std::vector<Canvas*>{&game, hud, pause, &start, &popup}));
}

}  // namespace
}  // namespace lh
