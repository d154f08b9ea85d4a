#pragma once
// The immediate-mode label pass, drawn over everything once per frame (frame-time overlays,
// debug read-outs). Components implement IImmediateGuiHandler and register with AddHandler while
// enabled; in OnImmediateGui they call Label. GUI rectangles are in screen pixels with the origin
// at the TOP-left and y growing down, the usual convention for such overlays, so (0, 0, w, 20)
// is a strip along the top of the screen.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/scene/Component.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextAlignment.h"

namespace lh {

struct GuiStyle {
    TextAlignment alignment = TextAlignment::UpperLeft;
    /// Em size in pixels.
    int fontSize = 14;
    Color textColor = Color::White();
    /// Break lines at the rectangle's width.
    bool wordWrap = false;
    /// Null: the default UI face.
    std::shared_ptr<const Font> font;
};

class IImmediateGuiHandler {
public:
    virtual ~IImmediateGuiHandler() = default;
    /// Called once per label pass while the handler's owner is active and enabled.
    virtual void OnImmediateGui() = 0;
};

class ImmediateGui {
public:
    /// One label asked for during the pass.
    struct LabelRequest {
        Rect rect;  ///< GUI space: top-left origin, y down, pixels
        GuiStyle style;
        uint32_t textOffset = 0;
        uint32_t textLength = 0;
    };

    /// Registers `handler`, owned by `owner` (usually the same object). The pass skips it while
    /// the owner is not active and enabled and forgets it once the owner is destroyed. Registering
    /// the same handler twice keeps one entry.
    static void AddHandler(Component& owner, IImmediateGuiHandler& handler);
    static void RemoveHandler(IImmediateGuiHandler& handler);

    /// Draws `text` in `rect` with `style`. Only legal inside OnImmediateGui; elsewhere it logs an
    /// error and draws nothing.
    static void Label(const Rect& rect, std::string_view text, const GuiStyle& style);

    // --- engine side ---
    /// Runs every live handler in registration order and collects their labels (replacing the
    /// previous pass's). Allocates nothing once the buffers have grown to the pass's size.
    static void RunPass();
    static const std::vector<LabelRequest>& Labels();
    static std::string_view LabelText(const LabelRequest& label);
    /// Drops handlers and labels (tests, engine shutdown).
    static void Reset();
};

}  // namespace lh
