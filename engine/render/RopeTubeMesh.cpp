/*
 * Turns a list of points into a tube mesh in stages that each feed the next: near-duplicate points
 * are dropped, a spline is sampled into ring centres, and a ring is swept along them with an
 * orientation carried from one to the next. Vertices are laid out as all side rings first, then
 * the start cap, then the end cap, and the index code relies on that layout. Positions, normals
 * and texture coordinates are uploaded on every build that has a curve, but indices only when the
 * mesh's vertex or index count differs.
 */
#include "engine/render/RopeTubeMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/render/Mesh.h"

namespace lh {

namespace {

// Runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only shape the slopes. The slope at p1 is (p2 -
// p0) / 2, which the previous span also has at its end, so spans join without a kink.
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

// Some unit vector perpendicular to the unit vector `t`.
Vector3 AnyPerpendicular(const Vector3& t) {
    // Crossing with an axis nearly parallel to `t` would give almost zero, which has no usable
    // direction. Switching at 0.9 keeps the cross product's length above about 0.43.
    const Vector3 axis = std::fabs(t.y) < 0.9f ? Vector3::Up() : Vector3::Right();
    return Vector3::Cross(axis, t).Normalized();
}

}  // namespace

void RopeTubeMesh::Build(std::span<const Vector3> points, const RopeTubeSettings& settings, Mesh& mesh) {
    const int sides = std::clamp(settings.sides, 3, 64);
    const int perSpan = std::clamp(settings.samplesPerSpan, 1, 16);
    const float radius = settings.radius > 0 ? settings.radius : 0.001f;

    points_.clear();
    // Compares with the last point kept, not the last one read, so a run of tiny steps still adds
    // a point once it has drifted far enough. The limit is squared: 1e-10 stands for a distance of
    // 1e-5.
    for (const Vector3& p : points)
        if (points_.empty() || (p - points_.back()).SqrMagnitude() > 1e-10f) points_.push_back(p);
    const size_t n = points_.size();
    if (n < 2) {
        rings_ = 0;
        if (mesh.VertexCount() != 0) mesh.Clear();
        return;
    }

    // Samples along the curve; the end points are mirrored so that the curve leaves them straight.
    centres_.clear();
    for (size_t i = 0; i + 1 < n; ++i) {
        const Vector3& p1 = points_[i];
        const Vector3& p2 = points_[i + 1];
        const Vector3 p0 = i > 0 ? points_[i - 1] : p1 * 2.0f - p2;
        const Vector3 p3 = i + 2 < n ? points_[i + 2] : p2 * 2.0f - p1;
        // Stops before t = 1, since that sample is the first of the next span; the very last point
        // is added after the loop. Four points at 3 samples per span give 3 * 3 + 1 = 10 rings.
        for (int s = 0; s < perSpan; ++s)
            centres_.push_back(CatmullRom(p0, p1, p2, p3, static_cast<float>(s) / perSpan));
    }
    centres_.push_back(points_.back());
    const int rings = static_cast<int>(centres_.size());
    rings_ = rings;

    const size_t ringVerts = static_cast<size_t>(sides) + 1;  // the seam vertex repeats for u = 1
    const size_t sideVerts = ringVerts * static_cast<size_t>(rings);
    // Each cap has a centre plus its own copy of a ring, because its flat normal differs from the
    // side normals. With 10 sides and 10 rings that is 110 side vertices and 2 * 12 = 24 cap
    // vertices.
    const size_t capVerts = settings.caps ? 2 * (ringVerts + 1) : 0;
    vertices_.resize(sideVerts + capVerts);
    normals_.resize(vertices_.size());
    uvs_.resize(vertices_.size());

    const float circumference = 2.0f * Mathf::PI * radius;
    Vector3 normal;  // carried from ring to ring (parallel transport)
    Vector3 firstTangent, lastTangent;
    float along = 0;
    for (int r = 0; r < rings; ++r) {
        const size_t ri = static_cast<size_t>(r);
        // The tangent spans both neighbours; at the two ends the index is clamped, leaving a
        // one-sided difference.
        const Vector3 ahead = centres_[std::min(ri + 1, centres_.size() - 1)];
        const Vector3 behind = centres_[ri > 0 ? ri - 1 : 0];
        Vector3 tangent = (ahead - behind).Normalized();
        // A unit vector has squared length 1, so a value under 0.5 means the neighbours coincide,
        // as where the rope folds straight back. The previous ring's direction is used then, or
        // the first span's for ring 0.
        if (tangent.SqrMagnitude() < 0.5f)
            tangent = r > 0 ? lastTangent : (points_[1] - points_[0]).Normalized();
        if (r == 0) {
            firstTangent = tangent;
            normal = AnyPerpendicular(tangent);
        } else {
            along += (centres_[ri] - centres_[ri - 1]).Magnitude();
            // Removing the part along the new tangent keeps the ring square to the curve with
            // little turning. If nearly nothing remains, the old normal lay along the tangent and
            // a fresh one is picked.
            Vector3 projected = normal - tangent * Vector3::Dot(normal, tangent);
            normal = projected.SqrMagnitude() > 1e-8f ? projected.Normalized() : AnyPerpendicular(tangent);
        }
        lastTangent = tangent;
        const Vector3 binormal = Vector3::Cross(tangent, normal);
        const float v = along / circumference;
        for (int k = 0; k <= sides; ++k) {
            const float angle = 2.0f * Mathf::PI * static_cast<float>(k) / static_cast<float>(sides);
            const Vector3 out = normal * std::cos(angle) + binormal * std::sin(angle);
            const size_t at = ri * ringVerts + static_cast<size_t>(k);
            vertices_[at] = centres_[ri] + out * radius;
            normals_[at] = out;
            uvs_[at] = {static_cast<float>(k) / static_cast<float>(sides), v};
        }
    }

    if (settings.caps) {
        // Each cap: its centre, then a copy of the end ring with the cap's flat normal.
        for (int end = 0; end < 2; ++end) {
            const size_t base = sideVerts + static_cast<size_t>(end) * (ringVerts + 1);
            const size_t ring = end == 0 ? 0 : static_cast<size_t>(rings - 1) * ringVerts;
            const Vector3 facing = end == 0 ? -firstTangent : lastTangent;
            vertices_[base] = centres_[end == 0 ? 0 : centres_.size() - 1];
            normals_[base] = facing;
            uvs_[base] = {0.5f, 0.5f};
            for (size_t k = 0; k < ringVerts; ++k) {
                vertices_[base + 1 + k] = vertices_[ring + k];
                normals_[base + 1 + k] = facing;
                const Vector3 out = normals_[ring + k];
                // Places u by how far the vertex lies towards the ring's first vertex: 1 at that
                // vertex, 0.5 at the centre, 0 directly opposite.
                uvs_[base + 1 + k] = {0.5f + 0.5f * Vector3::Dot(out, normals_[ring]), 0.5f};
            }
        }
    }

    const size_t sideTris = 2 * static_cast<size_t>(sides) * static_cast<size_t>(rings - 1);
    const size_t capTris = settings.caps ? 2 * static_cast<size_t>(sides) : 0;
    const size_t indexCount = 3 * (sideTris + capTris);
    const bool topologyChanged =
        mesh.VertexCount() != static_cast<int>(vertices_.size()) || mesh.Indices().size() != indexCount;
    // A new shape starts from an empty mesh, so that old triangles never index past the new vertices.
    if (topologyChanged) mesh.Clear();
    mesh.SetVertices(vertices_);
    mesh.SetNormals(normals_);
    mesh.SetUvs(uvs_);
    if (!topologyChanged) return;

    // Front faces are those whose corners a, b, c give Cross(b - a, c - a) pointing outwards.
    indices_.clear();
    for (int r = 0; r + 1 < rings; ++r)
        for (int k = 0; k < sides; ++k) {
            const uint32_t a =
                static_cast<uint32_t>(static_cast<size_t>(r) * ringVerts + static_cast<size_t>(k));
            const uint32_t b = a + 1;
            const uint32_t c = a + static_cast<uint32_t>(ringVerts);
            const uint32_t d = c + 1;
            // From a, b lies one step round the ring and c one ring further on. With 10 sides the
            // first quad is (0, 1, 11) and (1, 12, 11).
            indices_.insert(indices_.end(), {a, b, c, b, d, c});
        }
    if (settings.caps) {
        for (int end = 0; end < 2; ++end) {
            const uint32_t centre =
                static_cast<uint32_t>(sideVerts + static_cast<size_t>(end) * (ringVerts + 1));
            for (int k = 0; k < sides; ++k) {
                // q needs no wrap at the last side, because the copied ring includes the seam
                // vertex: with 10 sides, k = 9 gives centre + 10 and centre + 11.
                const uint32_t p = centre + 1 + static_cast<uint32_t>(k), q = p + 1;
                if (end == 0)
                    indices_.insert(indices_.end(), {centre, q, p});  // faces back along the rope
                else
                    indices_.insert(indices_.end(), {centre, p, q});  // faces forward, past the tip
            }
        }
    }
    mesh.SetTriangles(indices_);
}

}  // namespace lh
