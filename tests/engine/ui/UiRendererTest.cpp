/*
 * Collects UI into a render frame and checks the layers, batches, vertices and clips it holds,
 * without drawing to a real screen. Images placed on a canvas become quads in screen pixels, which
 * are grouped into batches by texture and mask. World-space canvases also need a camera, and
 * immediate labels come from handlers called during the collection. The last test sends whole
 * frames through the frame renderer to a backend that records them.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/RecordingRenderBackend.h"
#include "engine/ui/FrameRenderer.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

// Draws one label in each label pass and counts the passes. It is registered just while enabled,
// so switching it off or destroying it has to end the calls.
class Overlay : public Component, public IImmediateGuiHandler {
public:
    int passes = 0;
    std::string text = "16.7 ms (60 fps)";
    void OnImmediateGui() override {
        ++passes;
        GuiStyle style;
        // Integer division: 3840 / 50 gives 76. The label's strip is 3840 / 100.0f = 38.4 high,
        // about half the glyph size.
        style.fontSize = 1920 * 2 / 50;
        style.textColor = Color::Red();
        ImmediateGui::Label(Rect(0, 0, 1080, 1920 * 2 / 100.0f), text, style);
    }

protected:
    void OnEnable() override { ImmediateGui::AddHandler(*this, *this); }
    void OnDisable() override { ImmediateGui::RemoveHandler(*this); }
};

class UiRendererTest : public test::EngineFixture {
protected:
    // Handlers and labels are kept in static state, so they are cleared here before they can reach
    // the next test.
    void TearDown() override {
        ImmediateGui::Reset();
        EngineFixture::TearDown();
    }
    // Reuses one frame for each call. The returned reference is always to frame_, so a later
    // Collect overwrites what an earlier reference shows.
    const RenderFrame& Collect() {
        frame_.Reset(1080, 1920);
        ui_.Collect(frame_);
        return frame_;
    }
    UiRenderer ui_;
    RenderFrame frame_;
};

TEST_F(UiRendererTest, GraphicsBecomeScreenPixelVerticesBatchedByTexture) {
    Canvas& canvas = test::MakeScreenCanvas();
    Transform& root = canvas.GetTransform();
    Image& a = test::MakeImage(root, "A", 0, 0, 100, 50);
    a.color = Color::Blue();
    test::MakeImage(root, "B", 200, 0, 100, 50);
    auto sprite = Sprite::Circle(32);
    Image& c = test::MakeImage(root, "C", 400, 0, 100, 50);
    // The image gets a plain pointer here; `sprite` keeps ownership and has to live until the
    // frame has been checked.
    c.sprite = sprite.get();
    test::MakeImage(root, "D", 600, 0, 100, 50);

    const RenderFrame& f = Collect();
    ASSERT_EQ(f.uiLayers.size(), 1u);
    const UiLayer& layer = f.uiLayers[0];
    EXPECT_EQ(layer.space, UiLayer::Space::Screen);
    ASSERT_EQ(layer.batchCount, 3u) << "A and B share the white texture; C breaks the run; D starts another";
    // A null texture marks the images without a sprite. A and B make two quads of six indices,
    // hence 12 in one batch, and four quads of four corners give the 16 vertices.
    EXPECT_EQ(f.uiBatches[0].texture, nullptr);
    EXPECT_EQ(f.uiBatches[0].indexCount, 12u);
    EXPECT_EQ(f.uiBatches[1].texture, sprite->GetTexture());
    ASSERT_EQ(f.uiVertices.size(), 16u);
    EXPECT_EQ(f.uiVertices[0].position, Vector3(0, 0, 0));
    EXPECT_EQ(f.uiVertices[2].position, Vector3(100, 50, 0));
    EXPECT_EQ(f.uiVertices[0].color, Color::Blue());
    // The layer's projection takes screen pixels to clip space.
    Vector3 clip = layer.viewProjection.MultiplyPoint({1080, 1920, 0});
    EXPECT_TRUE(Vector3::Approximately(clip, {1, 1, clip.z}, 1e-5f));
}

TEST_F(UiRendererTest, WorldCanvasDrawsThroughItsCameraAndNotWithoutOne) {
    Entity* w = Entity::Create("Popups", {.rect = true});
    auto* canvas = w->AddComponent<Canvas>();
    canvas->renderMode = CanvasRenderMode::WorldSpace;
    test::MakeImage(w->GetTransform(), "Coin", 0, 0, 10, 10);
    EXPECT_TRUE(Collect().uiLayers.empty()) << "no camera sees it";
    Entity* cam = Entity::Create("Camera");
    Camera* camera = cam->AddComponent<Camera>();
    const RenderFrame& f = Collect();
    ASSERT_EQ(f.uiLayers.size(), 1u);
    EXPECT_EQ(f.uiLayers[0].space, UiLayer::Space::World);
    EXPECT_EQ(f.uiLayers[0].camera, camera);
    // Its depth along the camera's view orders it among the camera's particles.
    w->GetTransform().SetPosition({3, 1, 10});
    // The expected depth is 10, the distance along the view direction. The straight distance to
    // (3, 1, 10) would be about 10.49.
    EXPECT_NEAR(Collect().uiLayers[0].viewDepth, 10.0f, 1e-4f);
}

// A light streak sweeping over a button stays inside the button: the streak's batches carry the
// mask's rectangle, the button's own image does not, and touches outside the mask miss the streak.
TEST_F(UiRendererTest, RectMaskCutsWhatIsBelowItToItsRectangle) {
    Canvas& canvas = test::MakeScreenCanvas();
    Entity& button = test::MakeRect(canvas.GetTransform(), "Button", 100, 100, 200, 80);
    Image* face = button.AddComponent<Image>();
    button.AddComponent<RectMask>();
    // In the button's 200 by 80 rectangle the streak reaches out to the right, above and below, so
    // there is something to cut on several sides.
    Image& streak = test::MakeImage(button.GetTransform(), "Streak", 150, -20, 100, 120);
    streak.GetTransform().SetLocalEulerAngles({0, 0, 20});
    const RenderFrame& f = Collect();
    ASSERT_EQ(f.uiBatches.size(), 2u) << "the mask splits the batch";
    EXPECT_EQ(f.uiBatches[0].clip, -1) << "the mask's own graphic is not cut";
    // The clip is an index into uiClips, with -1 for none. Both images have no texture, so it is
    // the differing clip that forces a second batch.
    ASSERT_EQ(f.uiBatches[1].clip, 0);
    ASSERT_EQ(f.uiClips.size(), 1u);
    const UiClip& clip = f.uiClips[0];

    Vector3 b[4];
    button.GetRectTransform()->GetWorldCorners(b);  // screen pixels: bottom-left, ..., top-right
    const float midY = (b[0].y + b[2].y) * 0.5f;
    // The button spans (100, 100) to (300, 180), so these points are (296, 140) and (304, 140).
    // Even turned by 20 degrees the streak covers both, which leaves the mask as the one reason to
    // refuse the second.
    const Vector3 inside{b[2].x - 4, midY, 0}, outside{b[2].x + 4, midY, 0};
    // Applies the clip by hand: the point is taken from layer space into the mask's own space,
    // then tested against a rectangle whose left and bottom edges count as inside and whose right
    // and top edges do not.
    auto kept = [&](Vector3 p) {
        const Vector3 q = clip.fromLayer.MultiplyPoint3x4(p);
        return q.x >= clip.rect.x && q.y >= clip.rect.y && q.x < clip.rect.x + clip.rect.width &&
               q.y < clip.rect.y + clip.rect.height;
    };
    EXPECT_TRUE(kept(inside));
    EXPECT_FALSE(kept(outside));
    EXPECT_FALSE(kept({b[0].x + 4, b[0].y - 4, 0}));
    EXPECT_TRUE(streak.Raycast({inside.x, inside.y}, nullptr));
    EXPECT_FALSE(streak.Raycast({outside.x, outside.y}, nullptr)) << "what the mask hides cannot be touched";
    EXPECT_TRUE(face->Raycast({inside.x, inside.y}, nullptr));

    // Switched off, the mask cuts nothing.
    button.GetComponent<RectMask>()->SetEnabled(false);
    // This refills the frame that `f` and `clip` refer to, so neither can be used for the masked
    // result any more.
    const RenderFrame& g = Collect();
    EXPECT_TRUE(g.uiClips.empty());
    EXPECT_TRUE(streak.Raycast({outside.x, outside.y}, nullptr));
}

TEST_F(UiRendererTest, LabelPassDrawsAlongTheTopOfTheScreen) {
    Entity* e = Entity::Create("FPS");
    auto* overlay = e->AddComponent<Overlay>();
    const RenderFrame& f = Collect();
    EXPECT_EQ(overlay->passes, 1);
    ASSERT_EQ(ImmediateGui::Labels().size(), 1u);
    EXPECT_EQ(ImmediateGui::LabelText(ImmediateGui::Labels()[0]), "16.7 ms (60 fps)");
    ASSERT_EQ(f.uiLayers.size(), 1u);
    ASSERT_GT(f.uiVertices.size(), 0u);
    float minY = 1e9f;
    for (const UiVertex& v : f.uiVertices) {
        minY = std::min(minY, v.position.y);
        EXPECT_LE(v.position.y, 1920.0f);
        EXPECT_EQ(v.color, Color::Red());
    }
    // Upper-left in a 38-pixel strip at the top, 76-pixel glyphs: the text hangs from the top edge.
    EXPECT_GT(minY, 1920.0f - 100.0f);

    overlay->SetEnabled(false);
    Collect();
    EXPECT_EQ(overlay->passes, 1);
    // Labels are rebuilt by each collection, so without a handler the list is empty and does not
    // keep the previous text.
    EXPECT_TRUE(ImmediateGui::Labels().empty());
    // Enabled again first, so that the entity is destroyed while its handler is registered.
    // Destroying it must take the handler out, or the next Collect would call into a dead
    // component.
    overlay->SetEnabled(true);
    World::DestroyImmediate(e);
    Collect();
    EXPECT_TRUE(ImmediateGui::Labels().empty());
}

TEST_F(UiRendererTest, LabelOutsideThePassIsAnError) {
    CapturingLogSink log;
    // No collection is running, so the call is refused with one logged error and no label is
    // stored.
    ImmediateGui::Label(Rect(0, 0, 10, 10), "x", GuiStyle());
    EXPECT_EQ(log.Count(LogLevel::Error, "outside the label pass"), 1);
    EXPECT_TRUE(ImmediateGui::Labels().empty());
}

TEST_F(UiRendererTest, FrameRendererHandsTheWholeFrameToTheBackend) {
    Canvas& canvas = test::MakeScreenCanvas();
    test::MakeImage(canvas.GetTransform(), "Panel", 0, 0, 1080, 300);
    Entity* cam = Entity::Create("Camera");
    cam->AddComponent<Camera>();
    RecordingRenderBackend backend;
    FrameRenderer renderer(&backend);
    renderer.Render();
    renderer.Render();
    EXPECT_EQ(backend.FrameCount(), 2);
    EXPECT_EQ(backend.LastFrame().cameraCount, 1u);
    EXPECT_EQ(backend.LastFrame().uiLayers.size(), 1u);
    EXPECT_EQ(backend.LastFrame().screenWidth, 1080);
    // A steady UI reuses the frame's storage.
    const UiVertex* storage = renderer.Frame().uiVertices.data();
    renderer.Render();
    EXPECT_EQ(renderer.Frame().uiVertices.data(), storage);
}

}  // namespace
}  // namespace lh
