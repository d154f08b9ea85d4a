/*
 * Tracks the enabled renderers in one shared list and settles which material each draws. Enabling
 * appends to the list; disabling and destruction both remove from it, so no destroyed renderer
 * stays listed.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include "engine/core/ContextPart.h"

namespace lh {

namespace {
std::vector<Renderer*>& EnabledList() { return ContextPart<ContextList<Renderer>>::Get().items; }
}  // namespace

Renderer::~Renderer() {
    auto& list = EnabledList();
    // Removing a pointer that is not in the list changes nothing, so this also works after
    // OnDisable has already run.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const std::vector<Renderer*>& Renderer::AllEnabled() { return EnabledList(); }

void Renderer::OnEnable() { EnabledList().push_back(this); }

void Renderer::OnDisable() {
    auto& list = EnabledList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Renderer::SetSharedMaterial(Material* material) {
    sharedMaterial_ = material;
    instance_.reset();
}

Material& Renderer::GetMaterial() {
    if (!instance_) {
        if (Material* shared = sharedMaterial_.Get())
            instance_ = std::make_unique<Material>(*shared, shared->Name() + " (Instance)");
        else
            instance_ = std::make_unique<Material>("Default (Instance)");
    }
    return *instance_;
}

void Renderer::SetMaterial(const Material& material) {
    // Copying the instance onto itself would free the object `material` refers to and append a
    // second " (Instance)" to the name.
    if (instance_.get() == &material) return;
    instance_ = std::make_unique<Material>(material, material.Name() + " (Instance)");
}

Bounds Renderer::TransformBounds(const Bounds& local) const {
    const Matrix4x4& m = GetTransform().LocalToWorldMatrix();
    Vector3 c = m.MultiplyPoint3x4(local.center);
    // The extents of a transformed box: each world axis sums the absolute matrix entries.
    Vector3 e;
    // Absolute values keep negative entries from shrinking the box: a quarter turn about z takes
    // extents (2, 1, 1) to (1, 2, 1).
    for (int row = 0; row < 3; ++row)
        e[row] = std::fabs(m.At(row, 0)) * local.extents.x + std::fabs(m.At(row, 1)) * local.extents.y +
                 std::fabs(m.At(row, 2)) * local.extents.z;
    Bounds out;
    out.center = c;
    out.extents = e;
    return out;
}

}  // namespace lh
