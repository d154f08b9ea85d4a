/*
 * Builds a mesh of the area visible from the object by casting a fan of rays around its yaw.
 * DrawFieldOfView drives the work: ViewCast samples each angle, and FindEdge narrows down the gap
 * where two neighbouring rays disagree. The collected world points then become a triangle fan in
 * local space. OnStart must have found the mesh filter, otherwise nothing is drawn.
 */
#include "framework/utils/LineOfSight.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Entity.h"

namespace lh {

void LineOfSight::OnStart() {
    viewMeshFilter = GetComponent<MeshFilter>();
    if (MeshFilter* f = viewMeshFilter.Get()) f->OwnMesh().SetName("View Mesh");
}

Mesh* LineOfSight::viewMesh() const {
    MeshFilter* f = viewMeshFilter.Get();
    return f ? &f->OwnMesh() : nullptr;
}

Vector3 LineOfSight::DirFromAngle(float angleInDegrees, bool angleIsGlobal) const {
    if (!angleIsGlobal) angleInDegrees += GetTransform().EulerAngles().y;
    const float a = angleInDegrees * Mathf::Deg2Rad;
    // Angle 0 points along +z and 90 along +x, which is why sine feeds x and cosine z.
    return {std::sin(a), 0.0f, std::cos(a)};
}

LineOfSight::ViewCastInfo LineOfSight::ViewCast(float globalAngle) const {
    const Vector3 dir = DirFromAngle(globalAngle, true);
    const Vector3 origin = GetTransform().Position();
    RaycastHit hit;
    // Without a physics world the ray counts as a miss and ends at viewRadius.
    if (PhysicsWorld::HasCurrent() &&
        PhysicsWorld::Current().Raycast(origin, dir, hit, viewRadius, obstacleMask))
        return {true, hit.point, hit.distance, globalAngle};
    return {false, origin + dir * viewRadius, viewRadius, globalAngle};
}

LineOfSight::EdgeInfo LineOfSight::FindEdge(ViewCastInfo minViewCast, ViewCastInfo maxViewCast) const {
    float minAngle = minViewCast.angle, maxAngle = maxViewCast.angle;
    EdgeInfo edge;
    // Past MaxEdgeResolveIterations halvings the float angle no longer moves.
    const int iterations = std::min(edgeResolveIterations, MaxEdgeResolveIterations);
    // Each pass halves the interval: between 10 and 12 degrees it samples 11, and if that differs
    // from the minimum side, next 10.5. A side that no sample lands on keeps its default point.
    for (int i = 0; i < iterations; ++i) {
        const float angle = (minAngle + maxAngle) * 0.5f;
        const ViewCastInfo cast = ViewCast(angle);
        const bool dstExceeded = std::fabs(minViewCast.dst - cast.dst) > edgeDstThreshold;
        if (cast.hit == minViewCast.hit && !dstExceeded) {
            minAngle = angle;
            edge.pointA = cast.point;
        } else {
            maxAngle = angle;
            edge.pointB = cast.point;
        }
    }
    return edge;
}

void LineOfSight::DrawFieldOfView() {
    Mesh* mesh = viewMesh();
    // Clamped before rounding: a huge, infinite or NaN product from content would otherwise
    // round to an unspecified count or ask for billions of rays in one frame.
    const double wanted = static_cast<double>(viewAngle) * static_cast<double>(meshResolution);
    // The negated comparison also rejects NaN. From 0.5 upwards lround gives at least 1, so the
    // division by steps below cannot be by zero.
    if (!mesh || !(wanted >= 0.5) || !std::isfinite(viewAngle)) return;
    const int steps = static_cast<int>(std::lround(std::min(wanted, static_cast<double>(MaxSteps))));
    const float stepAngle = viewAngle / static_cast<float>(steps);
    const float yaw = GetTransform().EulerAngles().y;
    viewPoints_.clear();
    ViewCastInfo previous;
    // There is one ray more than steps, so both borders are covered: 90 degrees in 9 steps gives
    // ten rays from yaw − 45 to yaw + 45.
    for (int i = 0; i <= steps; ++i) {
        const float angle = yaw - viewAngle / 2.0f + stepAngle * static_cast<float>(i);
        const ViewCastInfo cast = ViewCast(angle);
        if (i > 0) {
            const bool dstExceeded = std::fabs(previous.dst - cast.dst) > edgeDstThreshold;
            // Two hits at clearly different distances also count as an edge, as where a near
            // obstacle stands before a far one.
            if (previous.hit != cast.hit || (previous.hit && cast.hit && dstExceeded)) {
                const EdgeInfo edge = FindEdge(previous, cast);
                // A zero vector marks a side FindEdge did not fill. A goes before B to keep the
                // points in angular order for the fan.
                if (edge.pointA != Vector3{}) viewPoints_.push_back(edge.pointA);
                if (edge.pointB != Vector3{}) viewPoints_.push_back(edge.pointB);
            }
        }
        viewPoints_.push_back(cast.point);
        previous = cast;
    }
    // Vertex 0 is the object's own origin, the tip shared by all triangles.
    vertices_.assign(1, Vector3{});
    for (const Vector3& p : viewPoints_)
        vertices_.push_back(GetTransform().InverseTransformPoint(p) + Vector3{0, 0, maskCutawayDst});
    triangles_.clear();
    // Three points make four vertices and two triangles, (0, 1, 2) and (0, 2, 3). Adding 2 to i
    // avoids an unsigned subtraction that would wrap on a short list.
    for (size_t i = 0; i + 2 < vertices_.size(); ++i) {
        triangles_.push_back(0);
        triangles_.push_back(static_cast<uint32_t>(i + 1));
        triangles_.push_back(static_cast<uint32_t>(i + 2));
    }
    mesh->Clear();
    mesh->SetVertices(vertices_);
    (void)mesh->SetTriangles(triangles_);
    // Normals come last because they depend on the new vertices and triangles.
    mesh->RecalculateNormals();
}

}  // namespace lh
