/*
 * Applies blend-shape weights to a shared mesh on the CPU and caches the result. While all weights
 * are zero, DrawnMesh hands back the shared mesh itself; otherwise it has BakeMesh fill a private
 * mesh, and does so again only after a weight, the mesh or its version has changed. The setters
 * merely raise a flag, so several edits between two draws cost one bake.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/Log.h"

namespace lh {

void SkinnedMeshRenderer::SetSharedMesh(Mesh* mesh) {
    sharedMesh_ = mesh;
    weightsChanged_ = true;
}

bool SkinnedMeshRenderer::CheckIndex(int index, const char* what) const {
    Mesh* mesh = sharedMesh_.Get();
    // Without a mesh the count is 0, so every index is refused and logged.
    int count = mesh ? mesh->BlendShapeCount() : 0;
    if (index >= 0 && index < count) return true;
    Log::Error("SkinnedMeshRenderer on \"" + Name() + "\": " + what + " index " + std::to_string(index) +
                   " is out of range (the mesh has " + std::to_string(count) + " blend shapes)",
               this);
    return false;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (!CheckIndex(index, "GetBlendShapeWeight")) return 0.0f;
    auto i = static_cast<size_t>(index);
    // Storage grows only when a weight is set, so a valid index can lie past its end and then
    // reads as 0.
    return i < weights_.size() ? weights_[i] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (!CheckIndex(index, "SetBlendShapeWeight")) return;
    auto i = static_cast<size_t>(index);
    if (weights_.size() <= i) weights_.resize(static_cast<size_t>(sharedMesh_->BlendShapeCount()), 0.0f);
    if (weights_[i] != weight) {
        weights_[i] = weight;
        weightsChanged_ = true;
    }
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    const Mesh* mesh = sharedMesh_.Get();
    if (!mesh) {
        out.Clear();
        return;
    }
    scratchVertices_.assign(mesh->Vertices().begin(), mesh->Vertices().end());
    scratchNormals_.assign(mesh->Normals().begin(), mesh->Normals().end());
    for (int s = 0; s < mesh->BlendShapeCount(); ++s) {
        auto si = static_cast<size_t>(s);
        // Percent to factor: a weight of 50 gives 0.5, so an offset of (0, 2, 0) moves its vertex
        // up by 1.
        float w = si < weights_.size() ? weights_[si] * 0.01f : 0.0f;
        if (w == 0.0f) continue;
        const auto& dv = mesh->BlendShapeDeltaVertices(s);
        for (size_t v = 0; v < scratchVertices_.size(); ++v) scratchVertices_[v] += dv[v] * w;
        const auto& dn = mesh->BlendShapeDeltaNormals(s);
        // Normal offsets are optional: a shape without them, or a mesh without normals, still
        // moves the vertices.
        if (!dn.empty() && !scratchNormals_.empty())
            for (size_t v = 0; v < scratchNormals_.size(); ++v) scratchNormals_[v] += dn[v] * w;
    }
    // Added offsets change the length of a normal, so unit length is restored once, after all
    // shapes are summed.
    for (Vector3& n : scratchNormals_) n = n.Normalized();
    bool sameTopology =
        out.VertexCount() == mesh->VertexCount() && out.Indices().size() == mesh->Indices().size();
    out.SetVertices(scratchVertices_);
    out.SetNormals(scratchNormals_);
    if (!sameTopology || out.Uvs().size() != mesh->Uvs().size()) {
        out.SetUvs(mesh->Uvs());
        out.SetColors(mesh->Colors());
        out.SetTriangles(mesh->Indices());
    }
}

const Mesh* SkinnedMeshRenderer::DrawnMesh() {
    const Mesh* mesh = sharedMesh_.Get();
    if (!mesh) return nullptr;
    bool anyWeight = false;
    for (float w : weights_) anyWeight |= w != 0.0f;
    if (!anyWeight) return mesh;
    if (!baked_) baked_ = std::make_unique<Mesh>(mesh->Name() + " (Baked)");
    // The handle detects a different mesh and the version an edit to the same one; neither is
    // enough alone, since two meshes can share a version number.
    if (weightsChanged_ || !(bakedFrom_ == mesh->Handle()) || bakedMeshVersion_ != mesh->Version()) {
        BakeMesh(*baked_);
        bakedFrom_ = mesh->Handle();
        bakedMeshVersion_ = mesh->Version();
        weightsChanged_ = false;
    }
    return baked_.get();
}

// Uses the shared mesh's own box, not the baked one's; without a mesh the box has zero size and
// sits at the transform's position.
Bounds SkinnedMeshRenderer::WorldBounds() const {
    const Mesh* mesh = sharedMesh_.Get();
    if (!mesh) return Bounds(GetTransform().Position(), Vector3::Zero());
    return TransformBounds(mesh->GetBounds());
}

}  // namespace lh
