/*
 * Keeps the enabled lights in one list per context: OnEnable appends, OnDisable and the destructor
 * erase, and MainDirectional returns the first directional entry.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/ContextPart.h"
#include "engine/scene/Transform.h"

namespace lh {

namespace {
std::vector<Light*>& List() { return ContextPart<ContextList<Light>>::Get().items; }
}  // namespace

Light::~Light() {
    auto& l = List();
    // After OnDisable has run, this finds no entry and changes nothing.
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

void Light::OnEnable() { List().push_back(this); }

void Light::OnDisable() {
    auto& l = List();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

const std::vector<Light*>& Light::AllLights() { return List(); }

Light* Light::MainDirectional() {
    for (Light* l : List())
        if (l->type == LightType::Directional) return l;
    return nullptr;
}

}  // namespace lh
