/*
 * Looks the mesh up through the MeshFilter on each call and stores no pointer, so WorldBounds
 * follows a swapped mesh.
 */
#include "engine/render/MeshRenderer.h"

namespace lh {

Mesh* MeshRenderer::GetMesh() const {
    auto* filter = GetComponent<MeshFilter>();
    return filter ? filter->GetMesh() : nullptr;
}

Bounds MeshRenderer::WorldBounds() const {
    Mesh* mesh = GetMesh();
    if (!mesh) return Bounds(GetTransform().Position(), Vector3::Zero());
    return TransformBounds(mesh->GetBounds());
}

}  // namespace lh
