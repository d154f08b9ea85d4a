/*
 * Checks how text is measured, how that measure feeds layout, and how text is turned into glyph
 * quads. Each test starts from a label on a fresh canvas. Widths are compared with a reference
 * font that adds up the advances separately, and the drawing test collects a frame and looks at
 * its vertices and the glyph page behind them.
 */
#include <gtest/gtest.h>

#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "tests/engine/ui/FontTestSupport.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

class UiTextTest : public test::EngineFixture {
protected:
    // The label's rectangle spans (100, 100) to (700, 300) on the canvas; the drawing test relies
    // on these numbers.
    Text& MakeText(std::string_view s, float size = 40) {
        Canvas& canvas = test::MakeScreenCanvas();
        Entity& e = test::MakeRect(canvas.GetTransform(), "Label", 100, 100, 600, 200);
        auto* t = e.AddComponent<Text>();
        t->SetFontSize(size);
        t->SetText(s);
        return *t;
    }
};

TEST_F(UiTextTest, PreferredWidthGrowsWithTheTextAndMatchesTheFontsAdvances) {
    const test::ReferenceFont bold("DejaVuSans-Bold.ttf");  // the default UI face
    Text& t = MakeText("");
    EXPECT_EQ(t.PreferredWidth(), 0.0f);
    float previous = 0;
    // Each string extends the one before it, so the width has to grow at every step. The last
    // width is kept in `previous` for the font size check below.
    for (std::string_view s : {"C", "Co", "Coi", "Coins", "Coins: 1200"}) {
        t.SetText(s);
        float w = t.PreferredWidth();
        EXPECT_GT(w, previous) << s;
        EXPECT_NEAR(w, bold.Width(s, 40), 0.01f) << s;
        previous = w;
    }
    t.SetFontSize(80);
    EXPECT_NEAR(t.PreferredWidth(), 2 * previous, 0.02f) << "widths scale with the em size";
    t.SetText("wide line here\nshort");
    EXPECT_NEAR(t.PreferredWidth(), bold.Width("wide line here", 80), 0.01f) << "the widest line counts";
    EXPECT_GT(t.PreferredHeight(), 80.0f) << "two lines are taller than one em";
    // The reference measures just "+$25", so both the bold and the colour tags have to be gone
    // before the width is added up.
    t.SetText("<b>+$</b><color=#FFD700>25</color>");
    EXPECT_NEAR(t.PreferredWidth(), bold.Width("+$25", 80), 0.01f) << "tags take no room";
}

TEST_F(UiTextTest, LayoutUtilityReadsTheTextUnlessALayoutElementSaysOtherwise) {
    Text& t = MakeText("Level 3");
    Entity& e = t.GetEntity();
    const float textWidth = t.PreferredWidth();
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(e), textWidth);
    auto* le = e.AddComponent<LayoutElement>();
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(e), textWidth) << "-1 leaves the axis to the text";
    // Only the width is overridden. The preferred height stays at -1 and still comes from the
    // text.
    le->preferredWidth = 250;
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(e), 250);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(e), t.PreferredHeight());
    le->SetEnabled(false);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(e), textWidth);
    // An entity with neither a text nor a layout element has nothing to ask, and the result is 0
    // rather than -1.
    Entity* bare = Entity::Create("Bare", {.rect = true});
    EXPECT_EQ(LayoutUtility::GetPreferredWidth(*bare), 0.0f);
}

TEST_F(UiTextTest, TextDrawsOneGlyphQuadPerInkedCharacterInsideItsRectangle) {
    Text& t = MakeText("Hi there", 32);
    t.SetAlignment(TextAlignment::MiddleCenter);
    t.color = Color(1, 0, 0, 0.5f);
    UiRenderer ui;
    RenderFrame frame;
    frame.Reset(1080, 1920);
    ui.Collect(frame);
    ASSERT_EQ(frame.uiLayers.size(), 1u);
    ASSERT_FALSE(frame.uiBatches.empty());
    const Texture* page = frame.uiBatches[0].texture;
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Format(), TextureFormat::Alpha8);
    // Seven quads of four corners make 28 vertices.
    EXPECT_EQ(frame.uiVertices.size(), 7u * 4u) << "seven letters, the space has no ink";
    float minX = 1e9f, maxX = -1e9f;
    for (const UiVertex& v : frame.uiVertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        EXPECT_GE(v.position.y, 100.0f);
        EXPECT_LE(v.position.y, 300.0f);
        EXPECT_EQ(v.color, Color(1, 0, 0, 0.5f));
    }
    // Centred: the ink spans about the preferred width around the rectangle's middle (x = 400).
    EXPECT_NEAR((minX + maxX) * 0.5f, 400.0f, 4.0f);
    // The preferred width adds up advances, while the vertices follow the glyph quads, so the two
    // agree just roughly and the tolerance is 6 pixels.
    EXPECT_NEAR(maxX - minX, t.PreferredWidth(), 6.0f);
    // The glyph pixels reached the page texture.
    int inked = 0;
    // Each comparison adds 0 or 1, so this counts the pixels with any coverage. Correct quads
    // alone would not show that the glyphs were painted into the page.
    for (uint8_t a : page->Pixels()) inked += a > 0;
    EXPECT_GT(inked, 100);
}

}  // namespace
}  // namespace lh
