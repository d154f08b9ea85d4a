#pragma once
// GPU copies of meshes and textures, made on first use and made again when the CPU object's
// Version() changes. Entries are keyed by the object's address and checked against its instance
// id, so an object freed and another made at the same address never draws the old data. A mesh
// not used for kEvictAfterFrames frames is freed. A texture is freed at the end of the frame its
// CPU object is destroyed in; a live texture unused for kEvictAfterFrames frames is freed only
// while the textures held exceed the budget, so a screen shown again after a pause draws without
// uploading its images all in one frame. RGBA8 textures are stored premultiplied by their alpha,
// so that filtering never pulls the colour of transparent texels into the edges.
// Needs the context current; main thread only.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/scene/Object.h"

namespace lh {

class Mesh;
class Texture;

class GlResourceCache {
public:
    static constexpr int kEvictAfterFrames = 300;

    struct MeshBuffers {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    struct TextureHandle {
        unsigned id = 0;
        bool alphaOnly = false;  ///< an Alpha8 texture: the shader reads its red channel as alpha
    };

    GlResourceCache() = default;
    ~GlResourceCache();
    GlResourceCache(const GlResourceCache&) = delete;
    GlResourceCache& operator=(const GlResourceCache&) = delete;

    /// The buffers of `mesh`, uploaded when new or changed. Vertex layout: position, normal, uv,
    /// colour at the fixed attribute locations; missing normals read as zero (unlit), missing uvs
    /// as zero, missing colours as white.
    const MeshBuffers& Get(const Mesh& mesh);
    /// Binds the texture object for `texture` to the active texture unit, uploading it when new
    /// or changed; nullptr or an empty texture binds a 1 x 1 opaque white texture.
    TextureHandle Get(const Texture* texture);

    /// Bytes of texture memory kept for textures that are not being drawn (64 MiB by default).
    void SetTextureBudget(size_t bytes) { textureBudget_ = bytes; }
    size_t TextureBytes() const { return textureBytes_; }

    /// Counts a frame and frees what has not been used for kEvictAfterFrames frames.
    void EndFrame();

    size_t MeshCount() const { return meshes_.size(); }
    size_t TextureCount() const { return textures_.size(); }
    /// Uploads since start-up (a steady scene stops adding to these).
    uint64_t MeshUploads() const { return meshUploads_; }
    uint64_t TextureUploads() const { return textureUploads_; }

private:
    struct MeshEntry {
        uint64_t instanceId = 0, version = 0;
        int64_t lastUsed = 0;
        MeshBuffers buffers;
    };
    struct TextureEntry {
        uint64_t instanceId = 0, version = 0;
        int64_t lastUsed = 0;
        ObjectHandle object;
        size_t bytes = 0;
        TextureHandle handle;
    };
    void Upload(const Mesh& mesh, MeshEntry& entry);
    void Upload(const Texture& texture, TextureEntry& entry);
    static void Free(MeshEntry& entry);

    std::unordered_map<const Mesh*, MeshEntry> meshes_;
    std::unordered_map<const Texture*, TextureEntry> textures_;
    unsigned white_ = 0;
    int64_t frame_ = 0;
    uint64_t meshUploads_ = 0, textureUploads_ = 0;
    size_t textureBytes_ = 0, textureBudget_ = size_t{64} << 20;
    std::vector<float> staging_;
    std::vector<uint8_t> pixelStaging_;
};

}  // namespace lh
