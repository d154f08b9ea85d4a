/*
 * Turns a mesh into a static Bullet shape by copying its triangles with the entity's scale
 * applied. Changing the mesh or the scale therefore means building a new shape.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/physics/detail/Shapes.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace lh {

void MeshCollider::SetMesh(Mesh* mesh) {
    mesh_ = mesh;
    MarkShapeDirty();
}

const Mesh* MeshCollider::SourceMesh() const {
    if (const Mesh* m = mesh_.Get()) return m;
    if (const auto* filter = GetComponent<MeshFilter>()) return filter->GetMesh();
    return nullptr;
}

btCollisionShape* MeshCollider::CreateShape(const Vector3& scale) const {
    const Mesh* mesh = SourceMesh();
    // A missing or empty mesh gives no shape, which the physics sync reports as an error.
    if (!mesh || mesh->TriangleCount() == 0) return nullptr;
    std::vector<float> vertices;
    vertices.reserve(static_cast<size_t>(mesh->VertexCount()) * 3);
    for (const Vector3& v : mesh->Vertices()) {
        vertices.push_back(v.x * scale.x);
        vertices.push_back(v.y * scale.y);
        vertices.push_back(v.z * scale.z);
    }
    std::vector<int> indices(mesh->Indices().begin(), mesh->Indices().end());
    // release() hands ownership to the caller, which must delete the shape.
    return detail::MakeMeshShape(std::move(vertices), std::move(indices)).release();
}

bool MeshCollider::RefitShape(btCollisionShape&, const Vector3&) const {
    return false;  // the scale is baked into the copied vertices
}

float MeshCollider::Volume(const Vector3&) const { return 0.0f; }

}  // namespace lh
