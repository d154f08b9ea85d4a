/*
 * Builds a fixed scene of one camera and one canvas, with the controls nested under a central
 * panel. Small helpers do the repeated work: one makes a centred rectangle, one puts an image on
 * it and one puts text on it. Sprites are generated in code and handed to the resource store
 * before images point at them, so they outlive the function. Nothing is updated afterwards.
 */
#include "app/UiTestCanvas.h"

#include <memory>
#include <string>

#include "engine/content/ResourceStore.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace lh::app {

namespace {

// Sprites are assets: the resource store keeps them for the process, as it would content's.
Sprite* Keep(std::unique_ptr<Sprite> sprite) {
    // Taken before the move, which leaves the unique_ptr empty.
    Sprite* raw = sprite.get();
    ResourceStore::Main()->Add(std::move(sprite));
    return raw;
}

// Both anchors sit at the parent's centre, so position is an offset from that centre and size is
// the full size. The title, at y 470 and 140 high, spans 400 to 540 inside a panel that reaches
// 600.
Entity* UiObject(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
    Entity* e = Entity::Create(name, Entity::Options{.parent = parent, .rect = true, .layer = 5});
    RectTransform* rt = e->GetRectTransform();
    rt->SetAnchorMin({0.5f, 0.5f});
    rt->SetAnchorMax({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return e;
}

Image* AddImage(Entity* e, Sprite* sprite, Color color) {
    Image* image = e->AddComponent<Image>();
    image->SetSprite(sprite);
    // A sprite with a border is sliced so its corners keep their shape when stretched; one without
    // a border, or no sprite, is drawn plainly.
    image->type = sprite && sprite->border.x > 0 ? ImageType::Sliced : ImageType::Simple;
    image->color = color;
    return image;
}

Text* AddText(Entity* e, const std::string& text, float size, Color color) {
    Text* t = e->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetAlignment(TextAlignment::MiddleCenter);
    t->SetRichText(true);
    t->color = color;
    // Lets a pointer hit pass through a label to the image behind it, such as the button under
    // "Play".
    t->raycastTarget = false;
    return t;
}

}  // namespace

void BuildUiTestCanvas() {
    Entity* cam = Entity::Create("Camera");
    Camera* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = Color::FromBytes(38, 50, 72);
    cam->SetTag("MainCamera");

    Entity* root = Entity::Create("Canvas", Entity::Options{.rect = true, .layer = 5});
    root->AddComponent<Canvas>();
    Transform* canvas = &root->GetTransform();

    Sprite* rounded = Keep(Sprite::RoundedRect(96, 96, 32, "UiTest.Rounded"));
    // Corners of 30 on a 64 pixel square leave a 4 pixel middle to stretch, which gives the ends
    // their round look.
    Sprite* pill = Keep(Sprite::RoundedRect(64, 64, 30, "UiTest.Pill"));
    Sprite* circle = Keep(Sprite::Circle(128, "UiTest.Circle"));

    Entity* panel = UiObject("Panel", canvas, {0, 0}, {900, 1200});
    AddImage(panel, rounded, Color::FromBytes(245, 240, 230));
    Transform* p = &panel->GetTransform();

    AddText(UiObject("Title", p, {0, 470}, {820, 140}),
            "Longhand <color=#E8562A>UI</color> <size=56>test</size>", 84, Color::FromBytes(40, 44, 60));
    AddText(UiObject("Subtitle", p, {0, 350}, {820, 80}), "a panel, a button and a bar", 44,
            Color::FromBytes(110, 110, 125));

    Entity* badge = UiObject("Badge", p, {0, 140}, {220, 220});
    AddImage(badge, circle, Color::FromBytes(255, 196, 0));
    AddText(UiObject("BadgeText", &badge->GetTransform(), {0, 0}, {220, 220}), "42", 96, Color::White());

    Entity* button = UiObject("Button", p, {0, -130}, {600, 160});
    AddImage(button, pill, Color::FromBytes(46, 134, 222));
    AddText(UiObject("Label", &button->GetTransform(), {0, 0}, {600, 160}), "Play", 72, Color::White());

    Entity* bar = UiObject("ProgressBar", p, {0, -380}, {720, 64});
    AddImage(bar, pill, Color::FromBytes(70, 70, 85));
    // The fill's sprite is painted at the bar's own size, so that cutting it at the fill amount
    // keeps the rounded left end round.
    Sprite* barFill = Keep(Sprite::RoundedRect(720, 64, 30, "UiTest.BarFill"));
    Entity* fill = UiObject("Fill", &bar->GetTransform(), {0, 0}, {720, 64});
    Image* fillImage = AddImage(fill, barFill, Color::FromBytes(76, 196, 90));
    // Has to follow AddImage, which sets the type to Sliced or Simple.
    fillImage->type = ImageType::Filled;
    fillImage->fillMethod = FillMethod::Horizontal;
    fillImage->fillOrigin = 0;
    // Shows 360 of the 720 units. The "50%" text below is a separate fixed string, so change both
    // together.
    fillImage->SetFillAmount(0.5f);
    AddText(UiObject("Percent", p, {0, -470}, {720, 80}), "50%", 48, Color::FromBytes(40, 44, 60));
}

}  // namespace lh::app
