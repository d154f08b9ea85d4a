#pragma once
// BaseButton: the base of every tappable control. The button's own image catches the pointer;
// a separate `target` graphic shows the press (it never catches input). Pointer down animates
// the press, pointer up the release, and a click runs the `onClick` callbacks (content's, then
// those code added). Subclasses decide what a press looks like.
//
// Sequence ids: "press" (the press look), "shake" (the refusal shake on the button's own x),
// "pulse" (an endless scale pulse of the target).
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "framework/core/Base.h"
#include "framework/ui/ClickCallback.h"
#include "framework/ui/ShakeCachedValue.h"

namespace lh {

class Graphic;
class Image;

class BaseButton : public Base, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    static constexpr const char* ShakeSequenceID = "shake";
    static constexpr const char* PulseSequenceID = "pulse";

    /// The graphic that shows the press.
    Ref<Graphic> target;
    /// Run in order on every click.
    std::vector<ClickCallback> onClick;

    /// Adds a callback run after the content's on every click.
    void AddOnClick(std::function<void()> callback) { codeOnClick.push_back(std::move(callback)); }

    /// The image on the button's own object (it catches the pointer); null when there is none.
    Image* image();
    bool IsInteractable();
    void SetIsInteractable(bool interactable);

    /// A refusal: a short horizontal shake that always ends at the resting x.
    virtual void Shake();
    /// The target's scale to `scale` and back, `scaleTime` seconds each way, until killed.
    virtual void Pulse(float scale, float scaleTime);
    /// Fades the target in after `delay`; the button ignores clicks until it is done.
    virtual void AnimateFadeShow(float delay, float showTime);
    /// Scales the target up from 0 after `delay`; the button ignores clicks until it is done.
    virtual void AnimateScaleShow(float delay, float showTime, Ease ease);
    void ShowAnimationUtil(const std::function<void()>& preAction, Tween tween, float delay);

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;

    virtual void ResetButton() = 0;
    virtual void AnimatePress() = 0;
    virtual void AnimateUnpress() = 0;

protected:
    void OnCreate() override;
    void OnEnable() override;

    /// The target, or null (with an error naming the button) when content left it empty.
    Graphic* Target();

private:
    Ref<Image> cachedImage;
    bool imageLookedUp = false;
    std::unique_ptr<ShakeCachedValue> shakeCachedValue;
    std::vector<std::function<void()>> codeOnClick;
    bool reportedNoTarget = false;
};

}  // namespace lh
