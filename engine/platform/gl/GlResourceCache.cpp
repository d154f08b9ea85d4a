/*
 * Keeps one GPU copy per mesh and texture, looked up by object address each time something is
 * drawn. Both Get overloads stamp the entry with the current frame and call the matching Upload
 * when the entry is new or its instance id or version no longer matches. EndFrame advances the
 * frame counter and releases entries by that stamp, so it has to run once per frame, after the
 * drawing. The uploads share two staging vectors that keep their capacity between calls. GL calls
 * are made throughout, the destructor included, so the context must be current.
 */
#include "engine/platform/gl/GlResourceCache.h"

#include "engine/platform/gl/GlApi.h"

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace lh {

namespace {
constexpr int kMeshStride = 12;  // floats: position 3, normal 3, uv 2, colour 4
}

GlResourceCache::~GlResourceCache() {
    for (auto& [mesh, entry] : meshes_) Free(entry);
    for (auto& [texture, entry] : textures_) glDeleteTextures(1, &entry.handle.id);
    if (white_) glDeleteTextures(1, &white_);
}

// Resetting the names to zero matters because a zero vao is how Get and Upload recognise an entry
// without buffers.
void GlResourceCache::Free(MeshEntry& entry) {
    glDeleteVertexArrays(1, &entry.buffers.vao);
    glDeleteBuffers(1, &entry.buffers.vbo);
    glDeleteBuffers(1, &entry.buffers.ibo);
    entry.buffers = {};
}

// The returned reference points into the map. Adding other meshes does not move it, but it ends
// when EndFrame evicts the entry.
const GlResourceCache::MeshBuffers& GlResourceCache::Get(const Mesh& mesh) {
    MeshEntry& entry = meshes_[&mesh];
    entry.lastUsed = frame_;
    if (entry.buffers.vao == 0 || entry.instanceId != mesh.InstanceId() || entry.version != mesh.Version()) {
        Upload(mesh, entry);
    }
    return entry.buffers;
}

void GlResourceCache::Upload(const Mesh& mesh, MeshEntry& entry) {
    ++meshUploads_;
    entry.instanceId = mesh.InstanceId();
    entry.version = mesh.Version();
    // The buffers and attribute layout are made once per entry. Later uploads replace only the
    // contents under the same names, so the pointers recorded in the vertex array stay valid.
    if (entry.buffers.vao == 0) {
        glGenVertexArrays(1, &entry.buffers.vao);
        glGenBuffers(1, &entry.buffers.vbo);
        glGenBuffers(1, &entry.buffers.ibo);
        glBindVertexArray(entry.buffers.vao);
        glBindBuffer(GL_ARRAY_BUFFER, entry.buffers.vbo);
        // The element buffer binding is stored in the bound vertex array, so it must be made after
        // glBindVertexArray.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.buffers.ibo);
        const GLsizei stride = kMeshStride * sizeof(float);
        const GLint sizes[4] = {3, 3, 2, 4};
        size_t offset = 0;
        // The index doubles as the attribute location the shaders declare. With 4-byte floats the
        // offsets come to 0, 12, 24 and 32 bytes in a stride of 48.
        for (GLuint i = 0; i < 4; ++i) {
            glEnableVertexAttribArray(i);
            glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offset));
            offset += static_cast<size_t>(sizes[i]) * sizeof(float);
        }
    } else {
        glBindVertexArray(entry.buffers.vao);
    }
    const auto& v = mesh.Vertices();
    const auto& n = mesh.Normals();
    const auto& uv = mesh.Uvs();
    const auto& c = mesh.Colors();
    // A channel counts only when it has exactly one value per vertex; an array of any other length
    // is ignored as a whole and the defaults below are used.
    const bool hasN = n.size() == v.size(), hasUv = uv.size() == v.size(), hasC = c.size() == v.size();
    staging_.resize(v.size() * kMeshStride);
    float* out = staging_.data();
    for (size_t i = 0; i < v.size(); ++i, out += kMeshStride) {
        out[0] = v[i].x, out[1] = v[i].y, out[2] = v[i].z;
        // The mesh shader tests for a zero normal: it skips the normalisation and leaves the
        // shading band at full.
        Vector3 nn = hasN ? n[i] : Vector3::Zero();
        out[3] = nn.x, out[4] = nn.y, out[5] = nn.z;
        Vector2 t = hasUv ? uv[i] : Vector2{0, 0};
        out[6] = t.x, out[7] = t.y;
        Color col = hasC ? c[i] : Color::White();
        out[8] = col.r, out[9] = col.g, out[10] = col.b, out[11] = col.a;
    }
    // Unlike the element buffer, the array buffer binding is not part of the vertex array, so it
    // is bound again for meshes uploaded earlier.
    glBindBuffer(GL_ARRAY_BUFFER, entry.buffers.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size() * sizeof(float)), staging_.data(),
                 GL_DYNAMIC_DRAW);
    // This writes to the index buffer of the vertex array bound above, so that one must still be
    // bound here.
    const auto& idx = mesh.Indices();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_DYNAMIC_DRAW);
    entry.buffers.indexCount = static_cast<int>(idx.size());
    // Unbinding keeps a later element buffer bind elsewhere from replacing the one recorded in
    // this mesh's vertex array.
    glBindVertexArray(0);
}

GlResourceCache::TextureHandle GlResourceCache::Get(const Texture* texture) {
    if (!texture || texture->IsEmpty()) {
        if (!white_) {
            const uint8_t white[4] = {255, 255, 255, 255};
            glGenTextures(1, &white_);
            glBindTexture(GL_TEXTURE_2D, white_);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
            // Only level 0 exists. GL's default minifying filter expects mipmaps and would leave
            // the texture incomplete.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
        // Bound on every call, as a real texture is: the unit may hold the glyph atlas of the
        // last text drawn, which untextured meshes would otherwise sample (and draw black).
        glBindTexture(GL_TEXTURE_2D, white_);
        return {white_, false};
    }
    TextureEntry& entry = textures_[texture];
    entry.lastUsed = frame_;
    if (entry.handle.id == 0 || entry.instanceId != texture->InstanceId() ||
        entry.version != texture->Version())
        Upload(*texture, entry);
    // Sampling settings are plain fields that may change without a new version.
    glBindTexture(GL_TEXTURE_2D, entry.handle.id);
    const GLint filter = texture->filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = texture->wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return entry.handle;
}

// Re-specifies the whole image under the same GL name, so a new version may change size or format
// while the id stays the same.
void GlResourceCache::Upload(const Texture& texture, TextureEntry& entry) {
    ++textureUploads_;
    entry.instanceId = texture.InstanceId();
    entry.version = texture.Version();
    // EndFrame asks this handle whether the texture still exists, because the map key may by then
    // be a dangling address.
    entry.object = texture.Handle();
    if (!entry.handle.id) glGenTextures(1, &entry.handle.id);
    glBindTexture(GL_TEXTURE_2D, entry.handle.id);
    const bool alpha = texture.Format() == TextureFormat::Alpha8;
    entry.handle.alphaOnly = alpha;
    const uint8_t* pixels = texture.Pixels().data();
    if (!alpha) {
        const std::vector<uint8_t>& in = texture.Pixels();
        pixelStaging_.resize(in.size());
        // The colour is scaled by alpha and rounded to nearest: 200 at alpha 128 gives (25600 +
        // 127) / 255 = 100. The bound i + 3 leaves out an incomplete last pixel.
        for (size_t i = 0; i + 3 < in.size(); i += 4) {
            const unsigned a = in[i + 3];
            for (size_t k = 0; k < 3; ++k)
                pixelStaging_[i + k] = static_cast<uint8_t>((in[i + k] * a + 127u) / 255u);
            pixelStaging_[i + 3] = static_cast<uint8_t>(a);
        }
        pixels = pixelStaging_.data();
    }
    // Rows are tightly packed. With GL's default alignment of 4, an Alpha8 row 5 texels wide would
    // be read as 8 bytes and the image would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows are stored bottom row first, which is the order GL expects for t = 0 upwards.
    glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, texture.Width(), texture.Height(), 0,
                 alpha ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The entry's former size is taken off before the new one is added, so a re-upload is not
    // counted twice; for a new entry it is 0.
    textureBytes_ -= entry.bytes;
    entry.bytes = texture.Pixels().size();
    textureBytes_ += entry.bytes;
}

void GlResourceCache::EndFrame() {
    // The counter moves first, so an entry used in the frame just ended has age 1. A mesh last
    // used in frame 10 is freed when the counter reaches 311.
    ++frame_;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
            Free(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        const TextureEntry& e = it->second;
        const bool gone = Object::Resolve(e.object) == nullptr;
        // Re-uploading a whole screen's images in the frame it shows again is a visible hitch:
        // idle textures stay while they fit the budget.
        const bool idle = frame_ - e.lastUsed > kEvictAfterFrames && textureBytes_ > textureBudget_;
        // The total falls with each release, so idle textures stop being freed once it fits: with
        // a 64 MiB budget and 70 held, idle ones of 4 MiB go until 62 are left. They go in map
        // order, not oldest first.
        if (gone || idle) {
            glDeleteTextures(1, &it->second.handle.id);
            textureBytes_ -= e.bytes;
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace lh
