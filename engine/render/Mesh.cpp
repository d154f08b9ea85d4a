/*
 * Fills and checks the arrays of a triangle mesh. Positions come first: the other setters measure
 * their input against the current vertex count, and SetVertices discards what no longer fits when
 * that count changes. The setters that can refuse input check all of it before copying, so a
 * refused call leaves the old data and version_ as they were. SetVertices refreshes the bounds
 * itself, but normals follow new positions or triangles only after another RecalculateNormals.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace lh {

Mesh::Mesh(std::string name) { SetName(std::move(name)); }

// version_ is not taken from the source; the copy counts its own changes from 1.
Mesh::Mesh(const Mesh& source, std::string name)
    : vertices_(source.vertices_),
      normals_(source.normals_),
      uvs_(source.uvs_),
      colors_(source.colors_),
      indices_(source.indices_),
      shapes_(source.shapes_),
      bounds_(source.bounds_) {
    SetName(std::move(name));
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uvs_.clear();
    colors_.clear();
    indices_.clear();
    shapes_.clear();
    bounds_ = Bounds();
    ++version_;
}

void Mesh::SetVertices(std::span<const Vector3> vertices) {
    // Compared before assign overwrites the old size. With an equal count everything else is kept,
    // so replacing 4 positions by 4 others leaves the old normals in place.
    bool countChanged = vertices.size() != vertices_.size();
    vertices_.assign(vertices.begin(), vertices.end());
    if (countChanged) {
        if (!normals_.empty() && normals_.size() != vertices_.size()) normals_.clear();
        if (!uvs_.empty() && uvs_.size() != vertices_.size()) uvs_.clear();
        if (!colors_.empty() && colors_.size() != vertices_.size()) colors_.clear();
        if (!shapes_.empty()) shapes_.clear();
        for (uint32_t i : indices_)
            if (i >= vertices_.size()) {
                Log::Error("Mesh \"" + Name() + "\": triangles dropped, index " + std::to_string(i) +
                               " no longer fits " + std::to_string(vertices_.size()) + " vertices",
                           this);
                // One bad index drops the whole list: going from 8 to 4 vertices with an index 5
                // leaves no triangles. The break must follow at once, since clear() invalidates
                // the loop's iterators.
                indices_.clear();
                break;
            }
    }
    RecalculateBounds();
    ++version_;
}

template <class T>
bool Mesh::SetAttribute(std::vector<T>& target, std::span<const T> values, const char* what) {
    // Empty input passes the length test and clears the attribute.
    if (!values.empty() && values.size() != vertices_.size()) {
        Log::Error("Mesh \"" + Name() + "\": " + what + " has " + std::to_string(values.size()) +
                       " entries for " + std::to_string(vertices_.size()) + " vertices",
                   this);
        return false;
    }
    target.assign(values.begin(), values.end());
    ++version_;
    return true;
}

bool Mesh::SetNormals(std::span<const Vector3> normals) {
    return SetAttribute(normals_, normals, "SetNormals");
}
bool Mesh::SetUvs(std::span<const Vector2> uvs) { return SetAttribute(uvs_, uvs, "SetUvs"); }
bool Mesh::SetColors(std::span<const Color> colors) { return SetAttribute(colors_, colors, "SetColors"); }

bool Mesh::SetTriangles(std::span<const uint32_t> indices) {
    // 7 indices leave a remainder of 1 and are refused; an empty list passes and removes the
    // triangles.
    if (indices.size() % 3 != 0) {
        Log::Error("Mesh \"" + Name() + "\": SetTriangles got " + std::to_string(indices.size()) +
                       " indices, not a multiple of 3",
                   this);
        return false;
    }
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= vertices_.size()) {
            Log::Error("Mesh \"" + Name() + "\": SetTriangles index " + std::to_string(indices[i]) +
                           " at position " + std::to_string(i) + " is out of range for " +
                           std::to_string(vertices_.size()) + " vertices",
                       this);
            return false;
        }
    indices_.assign(indices.begin(), indices.end());
    ++version_;
    return true;
}

void Mesh::RecalculateNormals() {
    normals_.assign(vertices_.size(), Vector3::Zero());
    // Written as t + 2 < size because size() - 2 would wrap around for an empty list, size_t being
    // unsigned.
    for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
        uint32_t a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
        // The cross product's length is twice the area, which weights big faces more.
        Vector3 n = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        // Triangles that share an index add into one sum, which smooths the edge between them; a
        // hard edge needs separate vertices at the same position.
        normals_[a] += n;
        normals_[b] += n;
        normals_[c] += n;
    }
    for (Vector3& n : normals_) n = n.Normalized();
    ++version_;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from the first vertex rather than zero keeps the origin out of the box: x values 5
    // and 8 give 5 to 8, not 0 to 8.
    Vector3 mn = vertices_[0], mx = vertices_[0];
    for (const Vector3& v : vertices_) {
        mn = Vector3::Min(mn, v);
        mx = Vector3::Max(mx, v);
    }
    bounds_.SetMinMax(mn, mx);
}

bool Mesh::AddBlendShape(std::string name, std::span<const Vector3> deltaVertices,
                         std::span<const Vector3> deltaNormals) {
    if (name.empty() || BlendShapeIndex(name) >= 0) {
        Log::Error("Mesh \"" + Name() + "\": blend shape name \"" + name + "\" is empty or already used",
                   this);
        return false;
    }
    if (deltaVertices.size() != vertices_.size() ||
        (!deltaNormals.empty() && deltaNormals.size() != vertices_.size())) {
        Log::Error("Mesh \"" + Name() + "\": blend shape \"" + name + "\" has " +
                       std::to_string(deltaVertices.size()) + " vertex and " +
                       std::to_string(deltaNormals.size()) + " normal offsets for " +
                       std::to_string(vertices_.size()) + " vertices",
                   this);
        return false;
    }
    // The offsets are copied, so the caller's arrays need not outlive the call. Growing shapes_
    // can move its entries, which invalidates references handed out by BlendShapeName and the two
    // delta getters.
    shapes_.push_back({std::move(name),
                       {deltaVertices.begin(), deltaVertices.end()},
                       {deltaNormals.begin(), deltaNormals.end()}});
    ++version_;
    return true;
}

int Mesh::BlendShapeIndex(std::string_view name) const {
    for (size_t i = 0; i < shapes_.size(); ++i)
        if (shapes_[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string& Mesh::BlendShapeName(int index) const {
    // A negative index would become a huge number in the size_t cast below, hence the lower bound.
    LH_ASSERT(index >= 0 && index < BlendShapeCount());
    return shapes_[static_cast<size_t>(index)].name;
}

const std::vector<Vector3>& Mesh::BlendShapeDeltaVertices(int index) const {
    LH_ASSERT(index >= 0 && index < BlendShapeCount());
    return shapes_[static_cast<size_t>(index)].deltaVertices;
}

const std::vector<Vector3>& Mesh::BlendShapeDeltaNormals(int index) const {
    LH_ASSERT(index >= 0 && index < BlendShapeCount());
    return shapes_[static_cast<size_t>(index)].deltaNormals;
}

std::string Mesh::Validate() const {
    size_t n = vertices_.size();
    if (!normals_.empty() && normals_.size() != n) return "normals do not match the vertex count";
    if (!uvs_.empty() && uvs_.size() != n) return "uvs do not match the vertex count";
    if (!colors_.empty() && colors_.size() != n) return "colours do not match the vertex count";
    if (indices_.size() % 3 != 0) return "index count is not a multiple of 3";
    // The message gives the position in the list, not the value: indices 0, 1, 4 with 4 vertices
    // report index 2.
    for (size_t i = 0; i < indices_.size(); ++i)
        if (indices_[i] >= n) return "index " + std::to_string(i) + " is out of range";
    return {};
}

}  // namespace lh
