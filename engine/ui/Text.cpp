/*
 * Holds a text and its settings, and turns them into glyph quads for a UI mesh. Measuring and
 * layout are cached separately: preferred sizes are recomputed on request when measureDirty_ is
 * set, while PopulateMesh lays out again when its inputs differ from the last ones used.
 */
#include "engine/ui/Text.h"

#include "engine/ui/GlyphPageTextures.h"

namespace lh {

void Text::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    Changed();
}

void Text::SetFont(std::shared_ptr<const Font> font) {
    settings_.font = std::move(font);
    Changed();
}

void Text::SetFontSize(float size) {
    if (size == settings_.fontSize) return;
    settings_.fontSize = size;
    Changed();
}

void Text::SetAlignment(TextAlignment alignment) {
    settings_.alignment = alignment;
    // Marks just the layout as stale; the cached preferred sizes are kept.
    layoutDirty_ = true;
}

void Text::SetWrap(bool wrap) {
    settings_.wrap = wrap;
    layoutDirty_ = true;
}

void Text::SetLineSpacing(float spacing) {
    settings_.lineSpacing = spacing;
    Changed();
}

void Text::SetRichText(bool rich) {
    settings_.richText = rich;
    Changed();
}

float Text::PreferredWidth() {
    if (measureDirty_) {
        preferredWidth_ = measure_.PreferredWidth(text_, settings_);
        preferredHeight_ = measure_.PreferredHeight(text_, settings_);
        measureDirty_ = false;
    }
    return preferredWidth_;
}

float Text::PreferredHeight() {
    // Called for its side effect: it refreshes both cached sizes when they are stale.
    PreferredWidth();
    return preferredHeight_;
}

void Text::PopulateMesh(UiMesh& mesh) {
    RectTransform* rt = GetRectTransform();
    if (!rt || !mesh.glyphs) return;
    Rect r = rt->GetRect();
    // Colour is part of the layout: tags replace the colour's RGB but keep its alpha.
    if (layoutDirty_ || !(r == laidOutRect_) || !(color == laidOutColor_) ||
        mesh.rasterScale != laidOutScale_) {
        settings_.color = color;
        layout_.Layout(text_, settings_, r);
        layout_.BuildQuads(mesh.glyphs->Atlas(), mesh.rasterScale);
        // These record what the quads were built for. An input added to the layout needs a
        // matching check above, or old quads would be reused.
        laidOutRect_ = r;
        laidOutColor_ = color;
        laidOutScale_ = mesh.rasterScale;
        layoutDirty_ = false;
    }
    for (const GlyphQuad& q : layout_.Quads()) {
        // Set for each quad because glyphs of one text may lie on different atlas pages.
        mesh.SetTexture(mesh.glyphs->Page(q.page));
        const Vector2 uvs[4] = {{q.u0, q.v1}, {q.u1, q.v1}, {q.u1, q.v0}, {q.u0, q.v0}};
        mesh.AddQuad(q.corners, uvs, q.color);
    }
}

}  // namespace lh
