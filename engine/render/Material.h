#pragma once
// A material: a shader name and a set of properties found by integer id (ShaderProperty). Colours
// and vectors share one kind (a colour reads back as a vector and the other way round); floats and
// textures are their own kinds. A texture property carries its offset and scale. One id names one
// property of one kind.
//
// Materials are shared: every renderer that uses one sees its changes. A renderer's own instance
// (Renderer::GetMaterial) is a copy made on first access.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Vector4.h"
#include "engine/render/RegisterRenderContent.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/Texture.h"
#include "engine/scene/Ref.h"

namespace lh {

/// Draw order buckets: lower draws first. Queues from kTransparentQueue up blend with alpha.
inline constexpr int kOpaqueQueue = 2000;
inline constexpr int kTransparentQueue = 3000;

class Material : public Asset {
public:
    enum class PropertyKind : uint8_t { Vector, Float };

    /// A new material with the shader's usual properties: "_Color" white and "_MainTex" with no
    /// texture, offset (0, 0) and scale (1, 1).
    explicit Material(std::string name = "Material", std::string shader = "Standard");
    /// A copy of every property of `source`, under `name`.
    Material(const Material& source, std::string name);

    /// The shader the backend draws with ("Standard", "Unlit", "Toon", "UI", "Particles"...).
    const std::string& Shader() const { return shader_; }
    void SetShader(std::string shader);
    /// Draw order bucket (kOpaqueQueue, kTransparentQueue...).
    int RenderQueue() const { return renderQueue_; }
    void SetRenderQueue(int queue);
    bool IsTransparent() const { return renderQueue_ >= kTransparentQueue; }

    bool HasProperty(int id) const { return Find(id) != nullptr || FindTexture(id) != nullptr; }
    bool HasProperty(std::string_view name) const { return HasProperty(ShaderProperty::PropertyToId(name)); }

    // Reading a property the material does not have, or of another kind, logs an error naming the
    // material and the property and returns the zero value. Setting a new id adds the property;
    // setting an existing id of another kind logs an error and changes nothing.

    Color GetColor(int id) const;
    void SetColor(int id, const Color& c);
    Vector4 GetVector(int id) const;
    void SetVector(int id, const Vector4& v);
    float GetFloat(int id) const;
    void SetFloat(int id, float v);
    /// The texture of a texture property (nullptr when none is assigned).
    Texture* GetTexture(int id) const;
    void SetTexture(int id, Texture* texture);
    Vector2 GetTextureOffset(int id) const;
    void SetTextureOffset(int id, Vector2 offset);
    Vector2 GetTextureScale(int id) const;
    void SetTextureScale(int id, Vector2 scale);

    // Name forms, for content and tools (they look the id up each call).
    Color GetColor(std::string_view name) const { return GetColor(ShaderProperty::PropertyToId(name)); }
    void SetColor(std::string_view name, const Color& c) { SetColor(ShaderProperty::PropertyToId(name), c); }
    float GetFloat(std::string_view name) const { return GetFloat(ShaderProperty::PropertyToId(name)); }
    void SetFloat(std::string_view name, float v) { SetFloat(ShaderProperty::PropertyToId(name), v); }

    /// The main colour and texture ("_Color", "_MainTex").
    Color MainColor() const { return GetColor(ShaderProperty::kColor); }
    void SetMainColor(const Color& c) { SetColor(ShaderProperty::kColor, c); }
    Texture* MainTexture() const { return GetTexture(ShaderProperty::kMainTex); }
    void SetMainTexture(Texture* t) { SetTexture(ShaderProperty::kMainTex, t); }

    /// Copies every property, the shader and the queue of `other` (not the name).
    void CopyPropertiesFrom(const Material& other);

    /// One stored colour, vector or float, for the backend to walk.
    struct Property {
        int id = -1;
        PropertyKind kind = PropertyKind::Vector;
        Vector4 vector;   ///< Vector kind (a colour is r, g, b, a)
        float value = 0;  ///< Float kind
    };
    /// One texture property with its offset and scale (the texture's placement in uv space).
    struct TextureSlot {
        std::string name;
        Ref<Texture> texture;  ///< empty when unassigned or destroyed
        Vector2 offset;
        Vector2 scale{1, 1};
        int Id() const;

    private:
        friend class Material;
        mutable int id_ = -1;  // looked up from the name on first use
    };
    const std::vector<Property>& Properties() const { return properties_; }
    const std::vector<TextureSlot>& Textures() const { return textures_; }

    /// Bumped on every change; the backend re-reads the material when it differs.
    uint64_t Version() const { return version_; }

private:
    const Property* Find(int id) const;
    Property* Find(int id) { return const_cast<Property*>(static_cast<const Material*>(this)->Find(id)); }
    /// The property to write, added when missing; nullptr (after an error) when it has another kind.
    Property* Writable(int id, PropertyKind kind, const char* what);
    const Property* Readable(int id, PropertyKind kind, const char* what) const;
    const TextureSlot* FindTexture(int id) const;
    TextureSlot* WritableTexture(int id, const char* what);
    const TextureSlot* ReadableTexture(int id, const char* what) const;
    friend void RegisterRenderContent(TypeRegistry& registry);

    std::string shader_;
    int renderQueue_ = kOpaqueQueue;
    std::vector<Property> properties_;
    std::vector<TextureSlot> textures_;
    uint64_t version_ = 1;
};

}  // namespace lh
