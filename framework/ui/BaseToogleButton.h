#pragma once
// BaseToogleButton: an on/off switch without state of its own. The subclass answers
// IsToogleOn() and flips the state in OnToogle(); the switch shows the state at once whenever
// it is enabled and animated after each click (reading the state again after the flip).
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "framework/core/Base.h"

namespace lh {

class Image;

class BaseToogleButton : public Base, public IPointerClickHandler {
public:
    /// The image on the switch's own object (it catches the pointer); null when there is none.
    Image* image();

    void OnPointerClick(const PointerEventData& data) override;

    virtual void OnToogle() = 0;
    virtual bool IsToogleOn() = 0;
    virtual void AnimateToogleOnForce() = 0;
    virtual void AnimateToogleOffForce() = 0;
    virtual void AnimateToogleOn() = 0;
    virtual void AnimateToogleOff() = 0;

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    Ref<Image> cachedImage;
    bool imageLookedUp = false;
};

}  // namespace lh
