/*
 * Moves a texture offset every frame by speed times frame time, on a renderer's material or on a
 * shared one. The property name is resolved to an id once, at creation, so renaming it later has
 * no effect.
 */
#include "framework/utils/UVScrollers.h"

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProperty.h"

namespace lh {

void UVScroller::OnCreate() {
    renderer = GetComponent<Renderer>();
    propertyID = ShaderProperty::PropertyToId(property);
}

void UVScroller::OnFrame() {
    Renderer* r = renderer.Get();
    if (!scroll || !r) return;
    Material& m = r->GetMaterial();
    // A speed of 0.5 over a 0.02 s frame adds 0.01.
    m.SetTextureOffset(propertyID, m.GetTextureOffset(propertyID) + scrollSpeed * Time::DeltaTime());
}

void SharedUVScroller::OnCreate() {
    propertyID = ShaderProperty::PropertyToId(property);
    // Read before the first scroll step, because OnDestroy writes this value back.
    if (Material* m = material.Get()) cachedOffset = m->GetTextureOffset(propertyID);
}

void SharedUVScroller::OnFrame() {
    Material* m = material.Get();
    if (!scroll || !m) return;
    m->SetTextureOffset(propertyID, m->GetTextureOffset(propertyID) + scrollSpeed * Time::DeltaTime());
}

void SharedUVScroller::OnDestroy() {
    if (Material* m = material.Get()) m->SetTextureOffset(propertyID, cachedOffset);
}

}  // namespace lh
