#pragma once
// A graphic that draws a string: font, em size, alignment in its rectangle, line breaking, line
// spacing, rich-text tags and the graphic's colour. It measures itself with the font's real
// metrics (TextLayout), so its preferred width is the width of its widest line.
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextLayout.h"

namespace lh {

class Text : public Graphic, public ILayoutElement {
public:
    const std::string& GetText() const { return text_; }
    void SetText(std::string_view text);
    /// The face; null means the default UI face (Font::Default()).
    const std::shared_ptr<const Font>& GetFont() const { return settings_.font; }
    void SetFont(std::shared_ptr<const Font> font);
    /// Em size in canvas units (> 0 to draw anything).
    float FontSize() const { return settings_.fontSize; }
    void SetFontSize(float size);
    TextAlignment Alignment() const { return settings_.alignment; }
    void SetAlignment(TextAlignment alignment);
    /// Break lines to fit the rectangle's width (newlines always break).
    bool Wrap() const { return settings_.wrap; }
    void SetWrap(bool wrap);
    float LineSpacing() const { return settings_.lineSpacing; }
    void SetLineSpacing(float spacing);
    bool RichTextEnabled() const { return settings_.richText; }
    void SetRichText(bool rich);

    /// Width of the widest line with breaks at newlines only, canvas units (0 for empty text).
    float PreferredWidth() override;
    /// Height of those lines, canvas units.
    float PreferredHeight() override;

    void PopulateMesh(UiMesh& mesh) override;
    /// The layout made by the last PopulateMesh (lines and glyphs in the rectangle's space).
    const TextLayout& LastLayout() const { return layout_; }

private:
    void Changed() {
        layoutDirty_ = true;
        measureDirty_ = true;
    }

    std::string text_;
    TextLayoutSettings settings_;
    TextLayout layout_;
    TextLayout measure_;
    bool layoutDirty_ = true;
    bool measureDirty_ = true;
    float preferredWidth_ = 0, preferredHeight_ = 0;
    Rect laidOutRect_;
    Color laidOutColor_;
    float laidOutScale_ = 0;
};

}  // namespace lh
