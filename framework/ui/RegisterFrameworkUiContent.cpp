/*
 * Tells the content type registry about the framework's canvas, button and switch classes: the
 * name content uses for each and the members it can set. Order matters to the reader here: a base
 * is registered before the types that inherit from it, so BaseButton precedes its variants and
 * ButtonColor precedes InactiveButtonColor. The records nested in a component's fields are
 * likewise registered ahead of that component.
 */
#include "framework/ui/RegisterFrameworkUiContent.h"

#include "engine/content/TypeRegistry.h"
#include "framework/ui/ButtonColor.h"
#include "framework/ui/ButtonImage.h"
#include "framework/ui/ButtonPress.h"
#include "framework/ui/ButtonScale.h"
#include "framework/ui/CanvasElement.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/ImageToogleButton.h"
#include "framework/ui/InactiveButtonColor.h"
#include "framework/ui/SimpleToogleButton.h"

namespace lh {

void RegisterFrameworkUiContent(TypeRegistry& r) {
    r.Component<CanvasManager>("CanvasManager");
    r.Component<CanvasElement>("CanvasElement")
        .Field("showTime", &CanvasElement::showTime)
        .Field("hideTime", &CanvasElement::hideTime);

    // A record is a plain value inside a component's field, not a component itself. The method
    // string is not checked here: ClickActions resolves it when the callback is invoked, so a
    // misspelt name shows up as a logged error at that moment.
    r.Record<ClickCallback>("ClickCallback")
        .Field("target", &ClickCallback::target)
        .Field("method", &ClickCallback::method);
    r.Component<BaseButton>("BaseButton").Field("target", &BaseButton::target).Field("onClick", &BaseButton::onClick);
    r.Component<ButtonColor>("ButtonColor")
        .Inherit<BaseButton>()
        .Field("pressedColor", &ButtonColor::pressedColor);
    r.Component<ButtonPress>("ButtonPress").Inherit<BaseButton>().Field("offset", &ButtonPress::offset);
    r.Component<ButtonImage>("ButtonImage")
        .Inherit<BaseButton>()
        .Field("normalImage", &ButtonImage::normalImage)
        .Field("pressedImage", &ButtonImage::pressedImage);
    // Has no fields of its own, since the pressed scale and the duration are constants in
    // ButtonScale's code.
    r.Component<ButtonScale>("ButtonScale").Inherit<BaseButton>();
    r.Record<StateDependableGraphic>("StateDependableGraphic")
        .Field("graphic", &StateDependableGraphic::graphic)
        .Field("activeColor", &StateDependableGraphic::activeColor)
        .Field("inactiveColor", &StateDependableGraphic::inactiveColor);
    // Inheriting from ButtonColor brings in pressedColor and, through that type's own parent,
    // target and onClick.
    r.Component<InactiveButtonColor>("InactiveButtonColor")
        .Inherit<ButtonColor>()
        .Field("isButtonActivated", &InactiveButtonColor::isButtonActivated)
        .Field("graphics", &InactiveButtonColor::graphics);

    // Registered without fields; the two switch types below do not name it as a parent and list
    // their own fields in full.
    r.Component<BaseToogleButton>("BaseToogleButton");
    r.Component<SimpleToogleButton>("SimpleToogleButton")
        .Field("kob", &SimpleToogleButton::kob)
        .Field("kobToogleOffColor", &SimpleToogleButton::kobToogleOffColor)
        .Field("kobToogleOnColor", &SimpleToogleButton::kobToogleOnColor)
        .Field("kobToogleOffPosition", &SimpleToogleButton::kobToogleOffPosition)
        .Field("kobToogleOnPosition", &SimpleToogleButton::kobToogleOnPosition)
        .Field("holder", &SimpleToogleButton::holder)
        .Field("holderToogleOffColor", &SimpleToogleButton::holderToogleOffColor)
        .Field("holderToogleOnColor", &SimpleToogleButton::holderToogleOnColor);
    // The content name differs from the member: "image" fills targetImage, and when it is left
    // unset the switch's own image() shows the state.
    r.Component<ImageToogleButton>("ImageToogleButton")
        .Field("image", &ImageToogleButton::targetImage)
        .Field("turnOnSprite", &ImageToogleButton::turnOnSprite)
        .Field("turnOffSprite", &ImageToogleButton::turnOffSprite);
}

}  // namespace lh
