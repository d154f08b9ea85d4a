#include "game/hand/HandRopeRenderer.h"

#include "engine/render/MeshFilter.h"

namespace lh {

void HandRopeRenderer::OnCreate() {
    Base::OnCreate();
    points_.reserve(128);
}

void HandRopeRenderer::OnLateFrame() {
    const Hand* h = hand.Get();
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!h || !filter) return;
    points_.clear();
    for (int i = 0, n = h->GetHandPointsCount(); i < n; ++i) points_.push_back(h->GetHandPointPosition(i));
    // The mesh is built in world space: the object stays at the origin, unrotated.
    SetPosition(Vector3());
    SetRotation(Quaternion::Identity());
    builder_.Build(points_, RopeTubeSettings{radius, sides, samplesPerSpan, true}, filter->OwnMesh());
}

}  // namespace lh
