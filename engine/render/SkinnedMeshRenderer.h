#pragma once
// A renderer with its own mesh reference and blend-shape weights. Weights are in percent: 0 leaves
// the mesh as modelled, 100 adds the shape's full offsets (values outside [0, 100] extrapolate).
// Bone skinning is not simulated: the drawn geometry is the mesh plus its weighted shapes.
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/RegisterRenderContent.h"
#include "engine/render/Renderer.h"

namespace lh {

class SkinnedMeshRenderer : public Renderer {
public:
    Mesh* SharedMesh() const { return sharedMesh_.Get(); }
    /// Sets the mesh; weights of shapes the new mesh has are kept, the rest read 0.
    void SetSharedMesh(Mesh* mesh);

    /// The weight of blend shape `index`. An index outside [0, mesh shape count) logs an error
    /// naming the renderer, the index and the count, and returns 0 (Set changes nothing).
    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float weight);

    /// The mesh with every weighted shape applied, written into `out` (its storage is reused).
    /// Leaves `out` empty when there is no mesh.
    void BakeMesh(Mesh& out) const;
    /// The mesh as drawn this frame: rebuilt from the weights when they or the mesh changed.
    const Mesh* DrawnMesh();

    Bounds WorldBounds() const override;

private:
    bool CheckIndex(int index, const char* what) const;

    friend void RegisterRenderContent(TypeRegistry& registry);
    Ref<Mesh> sharedMesh_;
    std::vector<float> weights_;
    mutable std::vector<Vector3> scratchVertices_;
    mutable std::vector<Vector3> scratchNormals_;
    std::unique_ptr<Mesh> baked_;
    uint64_t bakedMeshVersion_ = 0;
    ObjectHandle bakedFrom_;
    bool weightsChanged_ = true;
};

}  // namespace lh
