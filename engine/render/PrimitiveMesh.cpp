/*
 * Generates the built-in shapes as indexed triangle meshes. Create picks a Build function, which
 * pushes vertices and faces into a Builder; the Builder settles the winding, drops degenerate
 * triangles and finally hands its arrays to the Mesh. Shared keeps one result of Create per shape.
 * Vertices are repeated wherever the normal or the texture coordinate has to differ at the same
 * position, as on cube edges, cylinder rims and the seam of round shapes.
 */
#include "engine/render/PrimitiveMesh.h"

#include <array>
#include <cmath>
#include <vector>

namespace lh {

namespace {

constexpr int kSegments = 24;
// Must stay even: BuildCapsule splits the rings at half this number, which has to land on the
// equator.
constexpr int kRings = 16;

struct Builder {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<uint32_t> indices;

    // The three arrays grow together, so one index serves for position, normal and texture
    // coordinate.
    uint32_t Vertex(Vector3 p, Vector3 n, Vector2 uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<uint32_t>(positions.size() - 1);
    }
    // Corners may come in either order: the winding is fixed here so that the front face is the
    // side the vertex normals point to, whatever the loops above enumerate.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        Vector3 face = Vector3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
        // The squared length is four times the squared area, so this catches triangles whose
        // corners coincide or lie on a line.
        if (face.SqrMagnitude() < 1e-14f) return;  // degenerate (a pole): nothing to draw
        Vector3 n = normals[a] + normals[b] + normals[c];
        // Swapping two corners reverses the winding. The sum of the three normals decides, so a
        // shape must give its vertices outward normals before it adds faces.
        if (Vector3::Dot(face, n) < 0) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    // The corners must follow the outline, in either direction; the split runs from a to c, and a
    // crossed order would give overlapping triangles.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    void Into(Mesh& m) const {
        m.Clear();
        m.SetVertices(positions);
        m.SetNormals(normals);
        m.SetUvs(uvs);
        m.SetTriangles(indices);
    }
};

void BuildCube(Builder& b) {
    const std::array<Vector3, 6> faces = {Vector3::Right(), Vector3::Left(),    Vector3::Up(),
                                          Vector3::Down(),  Vector3::Forward(), Vector3::Back()};
    for (const Vector3& n : faces) {
        // u must not be parallel to n, or the cross product would vanish. The up and down faces
        // therefore use the x axis and the others the y axis.
        Vector3 u = std::fabs(n.y) > 0.5f ? Vector3::Right() : Vector3::Up();
        Vector3 v = Vector3::Cross(n, u);
        uint32_t i0 = b.Vertex(n * 0.5f - u * 0.5f - v * 0.5f, n, {0, 0});
        uint32_t i1 = b.Vertex(n * 0.5f + u * 0.5f - v * 0.5f, n, {1, 0});
        uint32_t i2 = b.Vertex(n * 0.5f + u * 0.5f + v * 0.5f, n, {1, 1});
        uint32_t i3 = b.Vertex(n * 0.5f - u * 0.5f + v * 0.5f, n, {0, 1});
        b.Quad(i0, i1, i2, i3);
    }
}

// Rows of rings from the top down; each row is (polar angle, y offset of the ring's centre).
void BuildRoundRows(Builder& b, const std::vector<std::pair<float, float>>& rows, float radius, float vSpan) {
    // Indices count from here, so rows can be appended to a builder that already holds vertices.
    int first = static_cast<int>(b.positions.size());
    for (const auto& [theta, yOffset] : rows)
        for (int s = 0; s <= kSegments; ++s) {
            float phi = 2.0f * Mathf::PI * static_cast<float>(s) / kSegments;
            Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            Vector3 p = n * radius + Vector3(0, yOffset, 0);
            // vSpan is the full height of the shape, which takes v from 0 at the bottom to 1 at
            // the top: a capsule's top at y = 1 gives 1 / 2 + 0.5 = 1.
            b.Vertex(p, n, {static_cast<float>(s) / kSegments, p.y / vSpan + 0.5f});
        }
    // Each row has kSegments + 1 vertices. The last one repeats the first position with u = 1, so
    // the closing strip does not run the texture backwards to 0.
    auto at = [&](size_t row, int s) {
        return static_cast<uint32_t>(first + static_cast<int>(row) * (kSegments + 1) + s);
    };
    // At a pole a whole row shares one point, so each quad there keeps a single triangle; Triangle
    // discards the other. Comparing r + 1 avoids unsigned wrap-around for an empty list.
    for (size_t r = 0; r + 1 < rows.size(); ++r)
        for (int s = 0; s < kSegments; ++s) b.Quad(at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
}

void BuildSphere(Builder& b) {
    std::vector<std::pair<float, float>> rows;
    for (int r = 0; r <= kRings; ++r) rows.emplace_back(Mathf::PI * static_cast<float>(r) / kRings, 0.0f);
    BuildRoundRows(b, rows, 0.5f, 1.0f);
}

void BuildCapsule(Builder& b) {
    std::vector<std::pair<float, float>> rows;
    const int half = kRings / 2;
    // Both loops include the equator, once raised and once lowered by 0.5. The quads between those
    // two rows form the straight side, so it needs no code of its own.
    for (int r = 0; r <= half; ++r) rows.emplace_back(Mathf::PI * static_cast<float>(r) / kRings, 0.5f);
    for (int r = half; r <= kRings; ++r) rows.emplace_back(Mathf::PI * static_cast<float>(r) / kRings, -0.5f);
    BuildRoundRows(b, rows, 0.5f, 2.0f);
}

void BuildCylinder(Builder& b) {
    const float radius = 0.5f;
    int side = static_cast<int>(b.positions.size());
    // The side has its own rim vertices with horizontal normals; the caps below add theirs with
    // vertical ones, which keeps the edge sharp under lighting.
    for (int ring = 0; ring < 2; ++ring) {
        float y = ring == 0 ? 1.0f : -1.0f;
        for (int s = 0; s <= kSegments; ++s) {
            float phi = 2.0f * Mathf::PI * static_cast<float>(s) / kSegments;
            Vector3 n{std::cos(phi), 0, std::sin(phi)};
            b.Vertex(n * radius + Vector3(0, y, 0), n,
                     {static_cast<float>(s) / kSegments, ring == 0 ? 1.0f : 0.0f});
        }
    }
    for (int s = 0; s < kSegments; ++s) {
        auto top = static_cast<uint32_t>(side + s), bottom = static_cast<uint32_t>(side + kSegments + 1 + s);
        b.Quad(top, top + 1, bottom + 1, bottom);
    }
    for (float y : {1.0f, -1.0f}) {
        Vector3 n{0, y, 0};
        // Each cap is a fan: the centre comes first and its kSegments + 1 rim vertices follow
        // directly, so the last triangle ends at centre + 25.
        uint32_t centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
        for (int s = 0; s <= kSegments; ++s) {
            float phi = 2.0f * Mathf::PI * static_cast<float>(s) / kSegments;
            Vector2 c{std::cos(phi), std::sin(phi)};
            // Maps the disc onto the circle that just fits the texture square.
            b.Vertex({c.x * radius, y, c.y * radius}, n, {c.x * 0.5f + 0.5f, c.y * 0.5f + 0.5f});
        }
        for (int s = 0; s < kSegments; ++s)
            b.Triangle(centre, centre + 1 + static_cast<uint32_t>(s), centre + 2 + static_cast<uint32_t>(s));
    }
}

void BuildPlane(Builder& b) {
    const int cells = 10;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            float u = static_cast<float>(x) / cells, v = static_cast<float>(z) / cells;
            // Ten cells over ten units make 11 x 11 vertices one unit apart, from -5 to 5.
            b.Vertex({u * 10.0f - 5.0f, 0, v * 10.0f - 5.0f}, Vector3::Up(), {u, v});
        }
    auto at = [&](int x, int z) { return static_cast<uint32_t>(z * (cells + 1) + x); };
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) b.Quad(at(x, z), at(x + 1, z), at(x + 1, z + 1), at(x, z + 1));
}

void BuildQuad(Builder& b) {
    Vector3 n = Vector3::Back();
    uint32_t a = b.Vertex({-0.5f, -0.5f, 0}, n, {0, 0});
    uint32_t c = b.Vertex({0.5f, -0.5f, 0}, n, {1, 0});
    uint32_t d = b.Vertex({0.5f, 0.5f, 0}, n, {1, 1});
    uint32_t e = b.Vertex({-0.5f, 0.5f, 0}, n, {0, 1});
    b.Quad(a, c, d, e);
}

}  // namespace

std::string_view PrimitiveMesh::Name(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::None:
            return "None";
        case PrimitiveType::Cube:
            return "Cube";
        case PrimitiveType::Sphere:
            return "Sphere";
        case PrimitiveType::Cylinder:
            return "Cylinder";
        case PrimitiveType::Capsule:
            return "Capsule";
        case PrimitiveType::Plane:
            return "Plane";
        case PrimitiveType::Quad:
            return "Quad";
    }
    // Reached only by a value outside the enumeration.
    return "None";
}

std::unique_ptr<Mesh> PrimitiveMesh::Create(PrimitiveType type) {
    auto mesh = std::make_unique<Mesh>(std::string(Name(type)));
    Builder b;
    switch (type) {
        case PrimitiveType::None:
            // Leaves before Into, so the mesh has its name but no geometry.
            return mesh;
        case PrimitiveType::Cube:
            BuildCube(b);
            break;
        case PrimitiveType::Sphere:
            BuildSphere(b);
            break;
        case PrimitiveType::Cylinder:
            BuildCylinder(b);
            break;
        case PrimitiveType::Capsule:
            BuildCapsule(b);
            break;
        case PrimitiveType::Plane:
            BuildPlane(b);
            break;
        case PrimitiveType::Quad:
            BuildQuad(b);
            break;
    }
    b.Into(*mesh);
    return mesh;
}

Mesh* PrimitiveMesh::Shared(PrimitiveType type) {
    if (type == PrimitiveType::None) return nullptr;
    // One slot per enumerator, indexed by its value; slot 0 belongs to None and stays unused. A
    // new shape needs a larger array.
    static std::array<Mesh*, 7> shared{};
    auto& slot = shared[static_cast<size_t>(type)];
    if (!slot) {
        // Lives for the process, like the built-in assets, so it belongs to the default context
        // rather than to the engine that happens to ask first: objects there resolve from every
        // engine, and the mesh is no handle of an engine that has gone.
        const ProcessObjectScope processWide;
        // release gives up ownership, so the static slot keeps the mesh alive for later callers.
        slot = Create(type).release();
    }
    return slot;
}

}  // namespace lh
