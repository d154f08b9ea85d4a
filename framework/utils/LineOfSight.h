#pragma once
// LineOfSight: builds a flat fan mesh of what its entity sees in the horizontal plane — rays
// over `viewAngle` degrees around its yaw, up to `viewRadius`, stopped by `obstacleMask` —
// refining the fan at obstacle edges. Rebuilt late in every frame.
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Ref.h"
#include "framework/core/Base.h"

namespace lh {

class Mesh;
class MeshFilter;

class LineOfSight : public Base {
public:
    struct ViewCastInfo {
        bool hit = false;
        Vector3 point;
        float dst = 0.0f;
        float angle = 0.0f;
    };
    struct EdgeInfo {
        Vector3 pointA;
        Vector3 pointB;
    };

    float viewRadius = 5.0f;
    float viewAngle = 90.0f;
    LayerMask obstacleMask = ~LayerMask{0};
    int edgeResolveIterations = 4;
    float meshResolution = 1.0f;
    float edgeDstThreshold = 0.5f;
    float maskCutawayDst = 0.0f;
    Ref<MeshFilter> viewMeshFilter;

    /// Rays in one fan and bisection steps per edge, at most: content asking for more gets these.
    static constexpr int MaxSteps = 4096;
    static constexpr int MaxEdgeResolveIterations = 32;

    /// Rebuilds the view mesh; does nothing while viewAngle × meshResolution rounds below 1
    /// (or is not a number).
    void DrawFieldOfView();
    ViewCastInfo ViewCast(float globalAngle) const;
    EdgeInfo FindEdge(ViewCastInfo minViewCast, ViewCastInfo maxViewCast) const;
    Vector3 DirFromAngle(float angleInDegrees, bool angleIsGlobal) const;
    Mesh* viewMesh() const;

protected:
    void OnStart() override;
    void OnLateFrame() override { DrawFieldOfView(); }

private:
    std::vector<Vector3> viewPoints_;
    std::vector<Vector3> vertices_;
    std::vector<uint32_t> triangles_;
};

}  // namespace lh
