/*
 * Creates and drives tweens whose targets belong to ui and render. A factory first installs the
 * start and render functions in TweenCore, then makes a node and stores its end value and any
 * extra settings. StartOther later reads the start value from the target, and RenderOther blends
 * from it to the end value and writes the result back. Both switch on the node's kind, so a new
 * kind needs a case in each, unless it has no start value. Material tweens look their material up
 * again each time and report the target lost when it is gone.
 */
#include "engine/tween/Tween.h"
// Tweens of UI graphics, renderers' materials, cameras and texts: their factories and how they
// start and apply. The one part of tweening that links ui and render.
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/detail/TweenCoreHelpers.h"
#include "engine/tween/detail/TweenFactory.h"
#include "engine/tween/targets/Typewriter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace lh {

namespace detail {

namespace {

using namespace tweencore;

/// The material a renderer tween works on, or nullptr when there is none any more.
Material* MaterialOf(Object* target, const TweenNode& n) {
    // The casts are unchecked: the factories taking a Renderer& are what guarantee the type, so
    // call this only for material kinds.
    auto* r = static_cast<Renderer*>(static_cast<Component*>(target));
    // Material tweens use axis as a flag, set in OnMaterial: 1 means the shared material, 0 the
    // one from GetMaterial(). Only the shared one can come back null.
    return n.axis == 1 ? r->SharedMaterial() : &r->GetMaterial();
}

}  // namespace

void TweenCore::InstallOtherTargets() {
    // Calling this again stores the same two pointers, so each factory can do it without checking.
    otherTargets_.start = &TweenCore::StartOther;
    otherTargets_.render = &TweenCore::RenderOther;
}

// Reads the start value from the target's present state. False means the target was lost and there
// is nothing to animate.
bool TweenCore::StartOther(uint32_t slot, Object* o) {
    TweenNode& n = tweens_[slot];
    switch (n.kind) {
        case TweenKind::GraphicColor:
            n.from = TweenValue::From(static_cast<Graphic*>(o)->color);
            break;
        case TweenKind::GraphicAlpha:
            // Single-number kinds use only v[0], which is also all that Lerp1 reads.
            n.from.v[0] = static_cast<Graphic*>(o)->color.a;
            break;
        case TweenKind::MaterialColor:
        case TweenKind::MaterialAlpha:
        case TweenKind::TextureOffset: {
            Material* m = MaterialOf(o, n);
            if (!m) {
                TargetLost(slot);
                return false;
            }
            // The three kinds share the material lookup and differ only in which property they
            // read.
            if (n.kind == TweenKind::TextureOffset)
                n.from = TweenValue::From(m->GetTextureOffset(n.propertyId));
            else if (n.kind == TweenKind::MaterialColor)
                n.from = TweenValue::From(m->GetColor(n.propertyId));
            else
                n.from.v[0] = m->GetColor(n.propertyId).a;
            break;
        }
        case TweenKind::FieldOfView:
            n.from.v[0] = static_cast<Camera*>(o)->fieldOfView;
            break;
        default:
            break;  // a typewriter replaces the text and needs no start value
    }
    return true;
}

// Text uses e, the other kinds p. p is not clamped here, so values outside 0 to 1 extrapolate:
// from 0.2 to 0.6 at p = 1.5 gives 0.8.
void TweenCore::RenderOther(uint32_t slot, Object* o, float e, float p) {
    TweenNode& n = tweens_[slot];
    switch (n.kind) {
        case TweenKind::GraphicColor: {
            // Written out by channel because the shared Lerp helpers stop at three components.
            const float* a = n.from.v;
            const float* b = n.to.v;
            static_cast<Graphic*>(o)->color = Color(a[0] + (b[0] - a[0]) * p, a[1] + (b[1] - a[1]) * p,
                                                    a[2] + (b[2] - a[2]) * p, a[3] + (b[3] - a[3]) * p);
            break;
        }
        case TweenKind::GraphicAlpha:
            // Writes alpha alone, so another tween or game code can change the rgb at the same
            // time.
            static_cast<Graphic*>(o)->color.a = Lerp1(n.from, n.to, p);
            break;
        case TweenKind::MaterialColor:
        case TweenKind::MaterialAlpha:
        case TweenKind::TextureOffset: {
            // Looked up on each render, since a shared material may have been removed from the
            // renderer after the tween started.
            Material* m = MaterialOf(o, n);
            if (!m) {
                TargetLost(slot);
                return;
            }
            if (n.kind == TweenKind::TextureOffset) {
                m->SetTextureOffset(n.propertyId, Lerp2(n.from, n.to, p));
            } else if (n.kind == TweenKind::MaterialColor) {
                const float* a = n.from.v;
                const float* b = n.to.v;
                m->SetColor(n.propertyId, Color(a[0] + (b[0] - a[0]) * p, a[1] + (b[1] - a[1]) * p,
                                                a[2] + (b[2] - a[2]) * p, a[3] + (b[3] - a[3]) * p));
            } else {
                // The current colour is read back each time so that only alpha changes; a colour
                // saved at the start would undo later rgb changes.
                Color c = m->GetColor(n.propertyId);
                c.a = Lerp1(n.from, n.to, p);
                m->SetColor(n.propertyId, c);
            }
            break;
        }
        case TweenKind::FieldOfView:
            static_cast<Camera*>(o)->fieldOfView = Lerp1(n.from, n.to, p);
            break;
        // The small addition absorbs float error: a product of 2.99995 would floor to 2, but with
        // 1e-4 added it shows 3 characters.
        case TweenKind::Text: {
            // Characters appear at even steps of (eased) progress; increments do not apply.
            auto shown =
                static_cast<int32_t>(std::floor(Mathf::Clamp01(e) * static_cast<float>(n.count) + 1e-4f));
            // Guards against rounding up when a very large count is converted to float.
            if (shown > n.count) shown = n.count;
            // Most frames reveal no new character, so the text is set only when the number
            // changes. The test is for difference, not growth, so playing backwards hides
            // characters again.
            if (shown == n.shown) break;
            n.shown = shown;
            // Uses the mode stored by TypeText, so that the cut follows the same rules as the
            // count.
            bool rich = (n.options & kRichText) != 0;
            static_cast<Text*>(static_cast<Graphic*>(o))
                ->SetText(Typewriter::Prefix(tweenCold_[slot].text, shown, rich));
            break;
        }
        default:
            break;
    }
}

}  // namespace detail

namespace {
using detail::TweenKind;
using detail::TweenNode;

// Every tween made here installs its start and apply first, so that tweening links ui and
// render only through this file.
TweenNode* Make(const char* what, TweenKind kind, const Object& target, float duration, AnimationId& id) {
    // Done before the node exists, so no tween of these kinds can start or render without its
    // functions.
    detail::TweenCore::InstallOtherTargets();
    return detail::MakeTween(what, kind, target, duration, id);
}
Tween Vector(const char* what, TweenKind kind, const Object& target, const TweenValue& end, float duration) {
    detail::TweenCore::InstallOtherTargets();
    return detail::VectorTween(what, kind, target, end, duration);
}
}  // namespace

Tween Tween::ColorTo(Graphic& target, const Color& color, float duration) {
    return Vector("ColorTo", TweenKind::GraphicColor, target, TweenValue::From(color), duration);
}
// Animates only alpha, while ColorTo drives all four channels.
Tween Tween::FadeTo(Graphic& target, float alpha, float duration) {
    return Vector("FadeTo", TweenKind::GraphicAlpha, target, TweenValue::From(alpha), duration);
}

// The node holds the counters and the cold storage at the same slot holds the full text, from
// which RenderOther cuts each prefix.
Tween Tween::TypeText(Text& target, std::string_view text, float duration) {
    AnimationId id;
    TweenNode* n = Make("TypeText", TweenKind::Text, target, duration, id);
    // Without a node there is no slot to write to, so an empty Tween is returned.
    if (!n) return Tween();
    // Read once: switching rich text on the target later does not affect a tween already made.
    bool rich = target.RichTextEnabled();
    n->options = rich ? detail::kRichText : 0;
    n->count = detail::Typewriter::CountVisible(text, rich);
    // The tween needs its own copy, because the caller's view may not outlive this call.
    TweenEngine::Current().Core().TweenColdAt(id.slot).text.assign(text.data(), text.size());
    return Tween(id);
}

namespace {
// Sets the end value itself instead of using Vector, because it needs the node for the property id
// and the slot flag as well.
Tween OnMaterial(const char* what, TweenKind kind, Renderer& target, int propertyId, const TweenValue& end,
                 float duration, MaterialSlot slot) {
    // Checked before Make, so a refused call leaves no node behind to clean up.
    if (slot == MaterialSlot::Shared && !target.SharedMaterial()) {
        Log::Error(std::string("Tween::") + what + ": the renderer of '" + target.Name() +
                       "' has no shared material; nothing is animated",
                   &target);
        return Tween();
    }
    AnimationId id;
    if (TweenNode* n = Make(what, kind, target, duration, id)) {
        n->to = end;
        n->propertyId = propertyId;
        // MaterialOf reads this on start and on each render.
        n->axis = slot == MaterialSlot::Shared ? 1 : 0;
    }
    return Tween(id);
}
}  // namespace

Tween Tween::MaterialColorTo(Renderer& target, int propertyId, const Color& color, float duration,
                             MaterialSlot slot) {
    return OnMaterial("MaterialColorTo", TweenKind::MaterialColor, target, propertyId,
                      TweenValue::From(color), duration, slot);
}
// propertyId names a colour property, of which only the alpha is changed.
Tween Tween::MaterialFadeTo(Renderer& target, int propertyId, float alpha, float duration,
                            MaterialSlot slot) {
    return OnMaterial("MaterialFadeTo", TweenKind::MaterialAlpha, target, propertyId, TweenValue::From(alpha),
                      duration, slot);
}
Tween Tween::TextureOffsetTo(Renderer& target, int propertyId, Vector2 offset, float duration,
                             MaterialSlot slot) {
    return OnMaterial("TextureOffsetTo", TweenKind::TextureOffset, target, propertyId,
                      TweenValue::From(offset), duration, slot);
}
Tween Tween::FieldOfViewTo(Camera& target, float degrees, float duration) {
    return Vector("FieldOfViewTo", TweenKind::FieldOfView, target, TweenValue::From(degrees), duration);
}

}  // namespace lh
