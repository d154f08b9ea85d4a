#pragma once
// Shared set-up of the UI tests: a screen-space canvas and rectangles placed on it in canvas
// units from its bottom-left corner.
#include "engine/scene/Entity.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace lh::test {

inline Canvas& MakeScreenCanvas(const char* name = "Canvas", int sortingOrder = 0) {
    Entity* e = Entity::Create(name, {.rect = true});
    auto* c = e->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    c->Refresh();
    return *c;
}

/// A rect entity under `parent` whose rectangle spans (x, y) .. (x + w, y + h) of the parent's
/// rectangle measured from the parent's bottom-left corner.
inline Entity& MakeRect(Transform& parent, const char* name, float x, float y, float w, float h) {
    Entity* e = Entity::Create(name, {.parent = &parent, .rect = true});
    RectTransform* rt = e->GetRectTransform();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({w, h});
    rt->SetAnchoredPosition({x, y});
    return *e;
}

inline Image& MakeImage(Transform& parent, const char* name, float x, float y, float w, float h) {
    return *MakeRect(parent, name, x, y, w, h).AddComponent<Image>();
}

}  // namespace lh::test
