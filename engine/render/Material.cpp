/*
 * Stores a material's values in two arrays, one for vectors and floats and one for textures, both
 * searched linearly by id. Setters go through Writable or WritableTexture, which check the id, log
 * misuse, add a missing entry and bump version_. Getters go through Readable or ReadableTexture,
 * which log a failed lookup and return null, and the getter then supplies a fallback. Each write
 * helper also looks in the other array, so a setter never puts one id in both.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"

namespace lh {

namespace {
const char* KindName(Material::PropertyKind k) {
    return k == Material::PropertyKind::Vector ? "colour/vector" : "float";
}
std::string PropertyLabel(int id) {
    std::string_view n = ShaderProperty::NameOf(id);
    // A name is shown in quotes, an id without one as a number, for example #12.
    return n.empty() ? "#" + std::to_string(id) : "\"" + std::string(n) + "\"";
}
}  // namespace

Material::Material(std::string name, std::string shader) : shader_(std::move(shader)) {
    SetName(std::move(name));
    SetColor(ShaderProperty::kColor, Color::White());
    // Storing null still creates the slot, so a later GetTexture finds the property and logs
    // nothing.
    SetTexture(ShaderProperty::kMainTex, nullptr);
}

Material::Material(const Material& source, std::string name) {
    SetName(std::move(name));
    CopyPropertiesFrom(source);
}

void Material::SetShader(std::string shader) {
    shader_ = std::move(shader);
    ++version_;
}

void Material::SetRenderQueue(int queue) {
    renderQueue_ = queue;
    ++version_;
}

void Material::CopyPropertiesFrom(const Material& other) {
    shader_ = other.shader_;
    renderQueue_ = other.renderQueue_;
    properties_ = other.properties_;
    textures_ = other.textures_;
    // The count moves on from this material's own value instead of taking over the other's, so it
    // can't fall back to a number already seen here.
    ++version_;
}

const Material::Property* Material::Find(int id) const {
    for (const Property& p : properties_)
        if (p.id == id) return &p;
    return nullptr;
}

Material::Property* Material::Writable(int id, PropertyKind kind, const char* what) {
    if (id < 0) {
        Log::Error(
            "Material \"" + Name() + "\": " + what + " with an invalid property id " + std::to_string(id),
            this);
        return nullptr;
    }
    if (FindTexture(id)) {
        Log::Error("Material \"" + Name() + "\": " + what + " on " + PropertyLabel(id) +
                       ", which is a texture property",
                   this);
        return nullptr;
    }
    // A set call can't change an existing entry's kind: SetFloat on a colour logs and returns
    // null, with version_ unmoved.
    if (Property* p = Find(id)) {
        if (p->kind != kind) {
            Log::Error("Material \"" + Name() + "\": " + what + " on " + PropertyLabel(id) + ", which is a " +
                           KindName(p->kind) + " property",
                       this);
            return nullptr;
        }
        // Counted before the caller stores its value, and counted even when that value equals the
        // old one.
        ++version_;
        return p;
    }
    // Adding an entry may move the whole array, so a pointer from Find or Writable must not be
    // kept across a set call that adds a property.
    Property& p = properties_.emplace_back();
    p.id = id;
    p.kind = kind;
    ++version_;
    return &p;
}

const Material::Property* Material::Readable(int id, PropertyKind kind, const char* what) const {
    const Property* p = Find(id);
    // Textures are searched only after a miss, to give the error its exact cause; a successful
    // read needs one scan.
    if (!p && FindTexture(id)) {
        Log::Error("Material \"" + Name() + "\": " + what + " of " + PropertyLabel(id) +
                       ", which is a texture property",
                   this);
        return nullptr;
    }
    if (!p) {
        Log::Error(
            "Material \"" + Name() + "\": " + what + " of " + PropertyLabel(id) + ", which it does not have",
            this);
        return nullptr;
    }
    if (p->kind != kind) {
        Log::Error("Material \"" + Name() + "\": " + what + " of " + PropertyLabel(id) + ", which is a " +
                       KindName(p->kind) + " property",
                   this);
        return nullptr;
    }
    return p;
}

Color Material::GetColor(int id) const {
    const Property* p = Readable(id, PropertyKind::Vector, "GetColor");
    return p ? Color(p->vector.x, p->vector.y, p->vector.z, p->vector.w) : Color::Clear();
}

void Material::SetColor(int id, const Color& c) {
    if (Property* p = Writable(id, PropertyKind::Vector, "SetColor")) p->vector = {c.r, c.g, c.b, c.a};
}

Vector4 Material::GetVector(int id) const {
    const Property* p = Readable(id, PropertyKind::Vector, "GetVector");
    return p ? p->vector : Vector4::Zero();
}

void Material::SetVector(int id, const Vector4& v) {
    if (Property* p = Writable(id, PropertyKind::Vector, "SetVector")) p->vector = v;
}

float Material::GetFloat(int id) const {
    const Property* p = Readable(id, PropertyKind::Float, "GetFloat");
    return p ? p->value : 0.0f;
}

void Material::SetFloat(int id, float v) {
    if (Property* p = Writable(id, PropertyKind::Float, "SetFloat")) p->value = v;
}

int Material::TextureSlot::Id() const {
    // A slot that has only a name gets its id here on first use; id_ is mutable so that const
    // lookups can store it. A nameless slot stays at -1.
    if (id_ < 0 && !name.empty()) id_ = ShaderProperty::PropertyToId(name);
    return id_;
}

const Material::TextureSlot* Material::FindTexture(int id) const {
    for (const TextureSlot& t : textures_)
        if (t.Id() == id) return &t;
    return nullptr;
}

Material::TextureSlot* Material::WritableTexture(int id, const char* what) {
    // A negative id has to be refused before the search, because a slot with neither name nor id
    // reports -1 and would match.
    if (id < 0) {
        Log::Error(
            "Material \"" + Name() + "\": " + what + " with an invalid property id " + std::to_string(id),
            this);
        return nullptr;
    }
    if (const Property* p = Find(id)) {
        Log::Error("Material \"" + Name() + "\": " + what + " on " + PropertyLabel(id) + ", which is a " +
                       KindName(p->kind) + " property",
                   this);
        return nullptr;
    }
    ++version_;
    if (const TextureSlot* t = FindTexture(id)) return const_cast<TextureSlot*>(t);
    TextureSlot& t = textures_.emplace_back();
    t.name = std::string(ShaderProperty::NameOf(id));
    // Storing the id along with the name spares Id() a lookup and keeps the slot findable even
    // when NameOf gives an empty name.
    t.id_ = id;
    return &t;
}

const Material::TextureSlot* Material::ReadableTexture(int id, const char* what) const {
    if (const TextureSlot* t = FindTexture(id)) return t;
    if (const Property* p = Find(id))
        Log::Error("Material \"" + Name() + "\": " + what + " of " + PropertyLabel(id) + ", which is a " +
                       KindName(p->kind) + " property",
                   this);
    else
        Log::Error(
            "Material \"" + Name() + "\": " + what + " of " + PropertyLabel(id) + ", which it does not have",
            this);
    return nullptr;
}

Texture* Material::GetTexture(int id) const {
    const TextureSlot* t = ReadableTexture(id, "GetTexture");
    return t ? t->texture.Get() : nullptr;
}

void Material::SetTexture(int id, Texture* texture) {
    if (TextureSlot* t = WritableTexture(id, "SetTexture")) t->texture = texture;
}

Vector2 Material::GetTextureOffset(int id) const {
    const TextureSlot* t = ReadableTexture(id, "GetTextureOffset");
    return t ? t->offset : Vector2::Zero();
}

void Material::SetTextureOffset(int id, Vector2 offset) {
    if (TextureSlot* t = WritableTexture(id, "SetTextureOffset")) t->offset = offset;
}

Vector2 Material::GetTextureScale(int id) const {
    const TextureSlot* t = ReadableTexture(id, "GetTextureScale");
    // A failed read yields (1, 1), the scale a new slot starts with.
    return t ? t->scale : Vector2::One();
}

void Material::SetTextureScale(int id, Vector2 scale) {
    if (TextureSlot* t = WritableTexture(id, "SetTextureScale")) t->scale = scale;
}

}  // namespace lh
