/*
 * Loads small scenes written as JSON into a temporary folder and checks the UI components that
 * come out. The fixture registers the render and UI types first, since the loader meets them as
 * plain type names. One test loads a sprite resource and then a scene that refers to it, refreshes
 * the canvases and reads fields, textures and positions back from the world. The other feeds in
 * scenes with a bad value and looks for the matching part of the error message.
 */
#include <gtest/gtest.h>

#include "engine/content/ResourceStore.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/render/RegisterRenderContent.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/RegisterUiContent.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

class UiContentTest : public test::EngineFixture {
protected:
    // Both registrations go to the global registry and must come before a load, because the JSON
    // names types such as "Sprite", "Canvas" and "Image" by string.
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterRenderContent(TypeRegistry::Global());
        RegisterUiContent(TypeRegistry::Global());
    }
};

TEST_F(UiContentTest, ScreensLoadWithProceduralSpritesAndTexts) {
    Temp().Write("content/resources/button.json", R"({"asset": "Sprite", "name": "Button", "fields": {
        "size": [64, 64], "border": [16, 16, 16, 16],
        "shapes": [{"type": "Rect", "center": [32, 32], "size": [64, 64], "cornerRadius": 16}]}})");
    // The sprite has to be loaded before the scene, which asks for it by the name "Button"; an
    // unknown sprite name makes the whole load fail, as the next test shows.
    ASSERT_TRUE(GetEngine().Resources().LoadDirectory(Temp().Path() + "/content/resources").IsOk());
    std::string scene = Temp().Write("content/scenes/ui.json", R"({"scene": "UI", "objects": [
      {"name": "Canvas", "rect": {},
       "components": [{"type": "Canvas", "referenceResolution": [1080, 1920], "sortingOrder": 3}],
       "children": [
         {"name": "Start",
          "rect": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "sizeDelta": [400, 120],
                   "anchoredPosition": [0, 200]},
          "components": [{"type": "Image", "sprite": "Button", "imageType": "Sliced", "color": "#33CC66"}]},
         {"name": "Progress", "rect": {},
          "components": [{"type": "Image", "imageType": "Filled", "fillMethod": "Horizontal",
                          "fillAmount": 0.3,
                          "raycastTarget": false}]},
         {"name": "Title", "rect": {"sizeDelta": [800, 100]},
          "components": [{"type": "Text", "text": "Level 1", "fontSize": 64, "alignment": "MiddleCenter",
                          "fontStyle": "Regular"},
                         {"type": "LayoutElement", "preferredHeight": 90}]}
       ]}
    ]})");
    LoadResult r = SceneLoader::LoadFile(GetWorld(), scene);
    ASSERT_TRUE(r.IsOk()) << r.Error();
    // No frame is run in this test, so the canvases are refreshed by hand before the draw order
    // and positions are read.
    Canvas::RefreshAll();
    auto* canvas = GetWorld().FindEntity("Canvas")->GetComponent<Canvas>();
    EXPECT_EQ(canvas->sortingOrder, 3);
    // Three graphics are expected: the images of Start and Progress and the text of Title. The
    // LayoutElement beside the text adds none.
    EXPECT_EQ(canvas->DrawOrder().size(), 3u);
    auto* start = GetWorld().FindEntity("Start")->GetComponent<Image>();
    EXPECT_EQ(start->type, ImageType::Sliced);
    EXPECT_EQ(start->color, Color::FromBytes(0x33, 0xCC, 0x66));
    ASSERT_NE(start->GetSprite(), nullptr);
    EXPECT_EQ(start->GetSprite()->GetTexture()->Width(), 64);
    // With a corner radius of 16 the corner's circle is centred at (16, 16). The middle of pixel
    // (0, 0) is about 21.9 away from it, so the pixel stays transparent.
    EXPECT_EQ(start->GetSprite()->GetTexture()->GetPixel(0, 0).a, 0.0f) << "painted with its rounded corner";
    // The anchor is halfway along the bottom edge, (540, 0) on a 1080 wide canvas, and the
    // anchored position adds (0, 200).
    EXPECT_TRUE(Vector3::Approximately(start->GetTransform().Position(), {540, 200, 0}, 1e-3f));
    auto* bar = GetWorld().FindEntity("Progress")->GetComponent<Image>();
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.3f);
    EXPECT_FALSE(bar->raycastTarget);
    auto* title = GetWorld().FindEntity("Title")->GetComponent<Text>();
    EXPECT_EQ(title->GetText(), "Level 1");
    EXPECT_EQ(title->Alignment(), TextAlignment::MiddleCenter);
    ASSERT_NE(title->GetFont(), nullptr);
    EXPECT_NE(title->GetFont()->Name().find("DejaVuSans.ttf"), std::string::npos);
    EXPECT_EQ(GetWorld().FindEntity("Title")->GetComponent<LayoutElement>()->preferredHeight, 90);
}

TEST_F(UiContentTest, UnknownEnumValuesAndMissingSpritesStopTheLoad) {
    struct Case {
        const char* component;
        const char* text;
    } cases[] = {
        {R"({"type": "Image", "fillMethod": "Spiral"})", "unknown FillMethod value \"Spiral\""},
        {R"({"type": "Image", "sprite": "Ghost"})", "no resource named \"Ghost\""},
        {R"({"type": "Text", "alignment": 4})", "a TextAlignment name"},
    };
    // Each round overwrites the same scene file with one faulty component, and the fragment
    // expected in the error tells which check stopped the load.
    for (const Case& c : cases) {
        std::string scene = Temp().Write(
            "content/scenes/bad.json",
            std::string(R"({"scene": "Bad", "objects": [{"name": "X", "rect": {}, "components": [)") +
                c.component + "]}]}");
        LoadResult r = SceneLoader::LoadFile(GetWorld(), scene);
        ASSERT_FALSE(r.IsOk()) << c.component;
        EXPECT_NE(r.Error().find(c.text), std::string::npos) << r.Error();
    }
}

}  // namespace
}  // namespace lh
