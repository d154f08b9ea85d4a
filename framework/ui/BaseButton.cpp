/*
 * Turns pointer events into press looks and callbacks, and runs the shared shake, pulse and appear
 * animations. Whether the button takes input has no flag of its own: it is the raycastTarget of
 * its own image, which an appear animation switches off and its last step, or OnEnable, switches
 * on again. Subclasses supply the press, release and reset looks.
 */
#include "framework/ui/BaseButton.h"

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace lh {

float ShakeCachedValue::CalculateValue() { return button.GetAnchoredPositionX(); }

// A failed lookup is remembered too, so an Image added after the first call is not found.
Image* BaseButton::image() {
    if (!imageLookedUp) {
        cachedImage = GetComponent<Image>();
        imageLookedUp = true;
    }
    return cachedImage.Get();
}

bool BaseButton::IsInteractable() {
    Image* i = image();
    return i && i->raycastTarget;
}

void BaseButton::SetIsInteractable(bool interactable) {
    if (Image* i = image()) i->raycastTarget = interactable;
}

// The error is logged once per button; later calls return null silently, so callers must test the
// result.
Graphic* BaseButton::Target() {
    Graphic* g = target.Get();
    if (!g && !reportedNoTarget) {
        reportedNoTarget = true;
        Log::Error("button \"" + GetEntity().Name() + "\" has no target graphic", this);
    }
    return g;
}

void BaseButton::OnCreate() {
    Base::OnCreate();
    shakeCachedValue = std::make_unique<ShakeCachedValue>(*this);
    SetIsInteractable(true);
    // Only a target other than the button's own image stops catching the pointer; clearing the
    // flag on a shared one would undo the line above.
    if (Graphic* g = target.Get(); g && g != image()) g->raycastTarget = false;
}

void BaseButton::OnEnable() {
    Base::OnEnable();
    // Disabling kills a running appear animation before it gives the input back: without this
    // the button would stay dead for good.
    SetIsInteractable(true);
    ResetButton();
}

void BaseButton::OnPointerDown(const PointerEventData&) { AnimatePress(); }
void BaseButton::OnPointerUp(const PointerEventData&) { AnimateUnpress(); }

void BaseButton::OnPointerClick(const PointerEventData&) {
    // A label child that still catches the pointer must not get a click through while the
    // button itself is not interactable (during an appear animation).
    if (!IsInteractable()) return;
    for (const ClickCallback& c : onClick) ClickActions::Invoke(c, this);
    for (size_t i = 0; i < codeOnClick.size(); ++i) codeOnClick[i]();
}

void BaseButton::Shake() {
    const float x0 = shakeCachedValue->GetValue();
    // Complete the running shake first, so that the new one starts from the resting x.
    KillSequence(ShakeSequenceID, true);
    // With x0 = 100 the x runs to 80, 120, 80 and 100 in 0.3 s; the outer moves cover half the
    // distance in half the time.
    Sequence({MoveAnchoredX(x0 - 20.0f, 0.05f).SetEase(Ease::InSine),
              MoveAnchoredX(x0 + 20.0f, 0.1f).SetEase(Ease::InSine),
              MoveAnchoredX(x0 - 20.0f, 0.1f).SetEase(Ease::InSine),
              MoveAnchoredX(x0, 0.05f).SetEase(Ease::InSine)})
        .SetId(ShakeSequenceID);
}

void BaseButton::Pulse(float scale, float scaleTime) {
    // The old pulse is dropped without being completed, and this happens even when there is no
    // target to start a new one on.
    KillSequence(PulseSequenceID, false);
    Graphic* g = Target();
    if (!g) return;
    Sequence({Tween::ScaleTo(g->GetTransform(), scale, scaleTime).SetEase(Ease::InOutSine),
              Tween::ScaleTo(g->GetTransform(), 1.0f, scaleTime).SetEase(Ease::InOutSine)})
        .SetLoops(-1)
        .SetId(PulseSequenceID);
}

void BaseButton::AnimateFadeShow(float delay, float showTime) {
    Graphic* g = Target();
    if (!g) return;
    ShowAnimationUtil([g] { g->SetAlpha(0.0f); }, Tween::FadeTo(*g, 1.0f, showTime).SetEase(Ease::InSine), delay);
}

void BaseButton::AnimateScaleShow(float delay, float showTime, Ease ease) {
    Graphic* g = Target();
    if (!g) return;
    ShowAnimationUtil([g] { g->GetTransform().SetLocalScale({0, 0, 0}); },
                      Tween::ScaleTo(g->GetTransform(), 1.0f, showTime).SetEase(ease), delay);
}

// The order matters: earlier sequences are killed before input is switched off, and preAction
// hides the target before the delay, so it does not show while waiting. With a delay of 0.5 and a
// 0.3 s tween, clicks return after 0.8 s.
void BaseButton::ShowAnimationUtil(const std::function<void()>& preAction, Tween tween, float delay) {
    KillSequences(false);
    SetIsInteractable(false);
    if (preAction) preAction();
    Sequence({Delay(delay), tween, OnFinish([this] { SetIsInteractable(true); })});
}

}  // namespace lh
