#pragma once
// The base of everything drawn in the 3D scene. A renderer has a shared material (an asset, not
// owned, possibly used by many renderers) and, once GetMaterial() has been called, its own
// instance: a copy of the shared material that only this renderer uses. Changing the shared
// material changes every renderer that draws it; changing the instance changes this renderer only.
#include <memory>

#include "engine/core/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/RegisterRenderContent.h"
#include "engine/scene/Component.h"

namespace lh {

class Renderer : public Component {
public:
    ~Renderer() override;

    /// The shared material; nullptr when none is set (or it was destroyed).
    Material* SharedMaterial() const { return sharedMaterial_.Get(); }
    /// Sets the shared material and drops the own instance, so the renderer draws `material` again.
    void SetSharedMaterial(Material* material);
    /// This renderer's own material, made on first call as a copy of the shared material named
    /// "<shared> (Instance)" (a default material when there is no shared one). Later calls return
    /// the same instance until SetSharedMaterial or SetMaterial replaces it. Owned by the renderer.
    Material& GetMaterial();
    /// The own instance becomes a copy of `material` (its later changes do not reach this renderer).
    void SetMaterial(const Material& material);
    bool HasMaterialInstance() const { return instance_ != nullptr; }
    /// What the backend draws: the instance if there is one, else the shared material (may be null).
    const Material* DrawnMaterial() const { return instance_ ? instance_.get() : sharedMaterial_.Get(); }

    /// The world-space box around what this renderer draws.
    virtual Bounds WorldBounds() const = 0;

    /// Draw order among transparent renderers of the same queue; higher draws later (on top).
    int sortingOrder = 0;
    bool castShadows = true;
    bool receiveShadows = true;

    /// Every renderer active and enabled in any world, in the order they were enabled.
    static const std::vector<Renderer*>& AllEnabled();

protected:
    void OnEnable() override;
    void OnDisable() override;

    /// The bounds of `local` (in this entity's space) carried into world space.
    Bounds TransformBounds(const Bounds& local) const;

private:
    friend void RegisterRenderContent(TypeRegistry& registry);
    Ref<Material> sharedMaterial_;
    std::unique_ptr<Material> instance_;
};

}  // namespace lh
