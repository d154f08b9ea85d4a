/*
 * Checks the arithmetic of the horizontal layout helpers and of the texts that resize or move what
 * is around them. Small builders make image elements of a chosen width and text elements under one
 * canvas. The tests put these into rows, pairs or holders, trigger a layout and compare x
 * positions with sums worked out by hand. A position is that of an element's centre, so half
 * widths appear throughout. Where a text takes part, the expected value comes from its measured
 * width, so it does not depend on the font.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Entity.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/BaseHorizontalLayoutGroup.h"
#include "framework/ui/BaseText.h"
#include "framework/ui/ResizableTextHolder.h"
#include "framework/ui/ResizableTextHolder2.h"
#include "framework/ui/TextWithImage.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

class LayoutTextTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(GetEngine().Start().IsOk());
        canvas_ = Entity::Create("Canvas", Entity::Options{.rect = true});
        canvas_->AddComponent<Canvas>();
    }
    Entity* UiObject(const std::string& name, float width, Transform* parent = nullptr) {
        Entity* e = Entity::Create(name, Entity::Options{.parent = parent ? parent : &canvas_->GetTransform(),
                                                         .rect = true});
        // Every object is 50 high, which HoldersFollowTheirText relies on to see that a holder's
        // height stays as it was.
        e->GetRectTransform()->SetSizeDelta({width, 50});
        return e;
    }
    /// An image element: its preferred width is its rectangle's width.
    Base* ImageElement(float width, Transform* parent = nullptr) {
        Entity* e = UiObject("Image", width, parent);
        e->AddComponent<Image>();
        return e->AddComponent<Base>();
    }
    BaseText* TextElement(const std::string& text, Transform* parent = nullptr) {
        // The rectangle is a fixed 400 wide whatever the text, so a layout that used it instead of
        // the preferred width would give wrong positions.
        Entity* e = UiObject("Text", 400, parent);
        e->AddComponent<Text>()->SetText(text);
        return e->AddComponent<BaseText>();
    }
    BaseHorizontalLayoutGroup* Row(IBaseLayoutGroup::Align align, float spacing, std::initializer_list<Base*> items) {
        // The row's own rectangle has no width, so its total can only come from its elements and
        // spacing.
        auto* row = UiObject("Row", 0)->AddComponent<BaseHorizontalLayoutGroup>();
        row->align = align;
        row->spacing = spacing;
        for (Base* b : items) row->elements.emplace_back(b);
        return row;
    }

    Entity* canvas_ = nullptr;
};

TEST_F(LayoutTextTest, RowsPlaceElementsByTheirCentres) {
    Base* a = ImageElement(100);
    Base* b = ImageElement(50);
    BaseHorizontalLayoutGroup* row = Row(IBaseLayoutGroup::Align::Center, 10, {a, b});
    // 100 + 10 + 50 = 160.
    EXPECT_FLOAT_EQ(row->GetTotalWidth(), 160);
    row->UpdateLayout();
    // Centred, the row spans -80 to 80. The first centre is -80 + 50 = -30; the second element
    // starts at -80 + 100 + 10 = 30, so its centre is 30 + 25 = 55.
    EXPECT_FLOAT_EQ(a->GetAnchoredPositionX(), -30);
    EXPECT_FLOAT_EQ(b->GetAnchoredPositionX(), 55);

    row->align = IBaseLayoutGroup::Align::Left;
    row->UpdateLayout();
    // A left-aligned row starts at the origin, so the first centre is half of 100.
    EXPECT_FLOAT_EQ(a->GetAnchoredPositionX(), 50);
    row->align = IBaseLayoutGroup::Align::Right;
    row->UpdateLayout();
    EXPECT_FLOAT_EQ(b->GetAnchoredPositionX() + 25, 0) << "a right-aligned row ends at the origin";
    EXPECT_FLOAT_EQ(a->GetAnchoredPositionY(), 0) << "y is not touched";

    // A group nested in another reports its whole width.
    BaseHorizontalLayoutGroup* outer = Row(IBaseLayoutGroup::Align::Left, 5, {row, ImageElement(20)});
    // The inner row counts as one element: 160 + 5 + 20 = 185.
    EXPECT_FLOAT_EQ(outer->GetTotalWidth(), 185);
}

TEST_F(LayoutTextTest, TextWithImageCentresThePairWhateverTheTextLength) {
    auto* pair = UiObject("Pair", 0)->AddComponent<TextWithImage>();
    BaseText* text = TextElement("1234", &pair->GetTransform());
    Base* icon = ImageElement(40, &pair->GetTransform());
    pair->leftComponent = text;
    pair->rightComponent = icon;
    pair->distanceBetween = 10;
    for (const char* value : {"7", "12,345"}) {
        // SetText has to measure the new text and place both parts at once, since no frame is
        // stepped before the positions are read.
        pair->SetText(value);
        const float t = text->GetPreferredWidth();
        ASSERT_GT(t, 0.0f);
        // T is the text's width and cancels out, so -25 holds for both values. With T = 30 the
        // pair is 80 wide and the text's centre is 15 - 40 = -25, while the icon's is 15 + 5 = 20.
        EXPECT_FLOAT_EQ(text->GetAnchoredPositionX(), -25) << "T/2 - (T + 10 + 40)/2";
        EXPECT_FLOAT_EQ(icon->GetAnchoredPositionX(), t / 2 + 5);
        // The pair spans [-H, H] around the origin.
        EXPECT_FLOAT_EQ(icon->GetAnchoredPositionX() + 20, (t + 50) / 2);
    }
    EXPECT_TRUE(pair->IsTextAtLeft());

    auto* flipped = UiObject("Flipped", 0)->AddComponent<TextWithImage>();
    Base* icon2 = ImageElement(40, &flipped->GetTransform());
    BaseText* text2 = TextElement("", &flipped->GetTransform());
    flipped->leftComponent = icon2;
    flipped->rightComponent = text2;
    flipped->distanceBetween = 10;
    flipped->SetText("99");
    const float t2 = text2->GetPreferredWidth();
    EXPECT_FALSE(flipped->IsTextAtLeft());
    // With the icon on the left, its centre does depend on the text: a text 30 wide gives 20 - 40
    // = -20. The next check puts the text's right edge at half the total, 40 in this example.
    EXPECT_FLOAT_EQ(icon2->GetAnchoredPositionX(), 20 - (t2 + 50) / 2);
    EXPECT_FLOAT_EQ(text2->GetAnchoredPositionX() + t2 / 2, (t2 + 50) / 2);
}

TEST_F(LayoutTextTest, HoldersFollowTheirText) {
    Entity* holderObject = UiObject("Holder", 10);
    auto* holder = holderObject->AddComponent<ResizableTextHolder>();
    // Neither the label's 300 nor the holder's 10 is kept as the width: the holder takes the
    // measured text plus additionalSize.
    Entity* label = UiObject("Label", 300, &holderObject->GetTransform());
    holder->text = label->AddComponent<Text>();
    holder->additionalSize = 40;
    holder->SetText(5);
    const float narrow = holder->GetRectWidth();
    EXPECT_FLOAT_EQ(narrow, holder->text.Get()->PreferredWidth() + 40);
    holder->SetText("500000");
    EXPECT_GT(holder->GetRectWidth(), narrow);
    EXPECT_FLOAT_EQ(holder->GetRectHeight(), 50) << "height unchanged";

    // A text in a row: setting it moves its neighbour.
    BaseText* price = TextElement("1");
    Base* coin = ImageElement(30);
    BaseHorizontalLayoutGroup* row = Row(IBaseLayoutGroup::Align::Left, 0, {price, coin});
    auto* holder2 = price->GetEntity().AddComponent<ResizableTextHolder2>();
    holder2->text = price->TextComponent();
    holder2->layoutGroup = row;
    // Sets the text it already has, which lays the row out once. Without this, the position saved
    // next would be the coin's initial one and not a result of the layout.
    holder2->SetText("1");
    const float before = coin->GetAnchoredPositionX();
    holder2->SetText("1000000");
    EXPECT_GT(coin->GetAnchoredPositionX(), before);
    // With no spacing and left alignment, the coin starts where the price ends, and its centre is
    // half of 30 further on.
    EXPECT_FLOAT_EQ(coin->GetAnchoredPositionX(), price->GetPreferredWidth() + 15);
}

TEST_F(LayoutTextTest, BaseTextSetsAndTweensItsText) {
    BaseText* text = TextElement("");
    text->SetText(42);
    EXPECT_EQ(text->TextComponent()->GetText(), "42");
    text->Sequence({text->TweenFade(0.0f, 0.5f)});
    // The two sequences run side by side: one after the other they would need 60 frames, and only
    // 31 are stepped.
    text->Sequence({text->TweenText("<b>go</b>", 0.5f)});
    StepFrames(31);
    EXPECT_FLOAT_EQ(text->GetFade(), 0.0f);
    EXPECT_EQ(text->TextComponent()->GetText(), "<b>go</b>");
    EXPECT_TRUE(text->TextComponent()->RichTextEnabled());

    // A text component that comes later is found: the lookup is retried until one is there.
    Entity* e = UiObject("Other", 100);
    auto* other = e->AddComponent<BaseText>();
    EXPECT_EQ(other->TextComponent(), nullptr);
    e->AddComponent<Text>()->SetText("late");
    EXPECT_EQ(other->TextComponent()->GetText(), "late");
}

}  // namespace
}  // namespace lh
