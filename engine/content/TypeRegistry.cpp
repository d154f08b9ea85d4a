/*
 * Keeps the content types by name and by C++ type, and reads JSON objects into them. ReadFields
 * hands each key's value to the matching field's read function; ReadRecord finds a nested struct's
 * description by its C++ type and goes through ReadFields as well. Types must therefore be
 * registered before content that uses them is read. The codecs for rotations and colours are here
 * too.
 */
#include "engine/content/TypeRegistry.h"

#include <algorithm>

#include "engine/content/ResourceStore.h"
#include "engine/core/Log.h"

namespace lh {

// The result points into the `fields` vector, so adding a field or declaring the type again
// invalidates it.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

TypeRegistry& TypeRegistry::Global() {
    static TypeRegistry registry;
    return registry;
}

// A second call for the same C++ type returns the same TypeInfo, so pointers to it stay valid and
// the first name stays in force.
TypeInfo& TypeRegistry::Declare(std::string name, std::type_index type, TypeInfo::Kind kind) {
    if (auto it = byType_.find(type); it != byType_.end()) {
        // Registering again (a second engine in one process) refreshes the description.
        it->second->fields.clear();
        return *it->second;
    }
    // A clash is logged but not refused: the name moves to the newer type below, while the older
    // one can still be found by its C++ type.
    if (byName_.count(name)) {
        Log::Error("Content type name registered twice for different types: " + name);
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->kind = kind;
    info->type = type;
    // Taken before the move empties `info`. `types_` owns the object and the maps only point to
    // it; its address holds when the vector grows.
    TypeInfo* raw = info.get();
    types_.push_back(std::move(info));
    byName_[name] = raw;
    byType_.emplace(type, raw);
    return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& t : types_) names.push_back(t->name);
    std::sort(names.begin(), names.end());
    return names;
}

// Keys in `skip` are left to the caller. Fields are read in key order, not file order, so "center"
// comes before "size" however the file lists them. The first failure stops the loop, and fields
// read until then keep their new values. True means no failure so far; deferred references may
// still be pending.
bool ReadFields(const TypeInfo& info, void* self, const Json& j, LoadContext& ctx, const std::string& path,
                std::initializer_list<std::string_view> skip) {
    for (auto it = j.begin(); it != j.end() && !ctx.Failed(); ++it) {
        if (std::find(skip.begin(), skip.end(), it.key()) != skip.end()) continue;
        const FieldInfo* f = info.FindField(it.key());
        if (!f) {
            ctx.Fail(path + "/" + it.key(), "unknown field \"" + it.key() + "\" of " + info.name);
            return false;
        }
        f->read(self, it.value(), ctx, path + "/" + it.key());
    }
    return !ctx.Failed();
}

// `target` must point to an object of exactly `type`, because the field readers cast it from
// void*.
bool ReadRecord(std::type_index type, void* target, const Json& j, LoadContext& ctx,
                const std::string& path) {
    const TypeInfo* info = TypeRegistry::Global().Find(type);
    if (!info) {
        ctx.Fail(path, std::string("field of an unregistered record type ") + type.name());
        return false;
    }
    // ReadFields asks for keys, which only objects have; a null would pass there as an empty
    // record.
    if (!j.is_object()) {
        ctx.Fail(path, "expected an object (" + info->name + "), found " + JsonKindName(j));
        return false;
    }
    return ReadFields(*info, target, j, ctx, path, {});
}

// The context's own store comes before the main one. Null means either no store or no such asset.
Asset* FindAssetForReference(const LoadContext& ctx, const std::string& name) {
    const ResourceStore* store = ctx.Resources() ? ctx.Resources() : ResourceStore::Main();
    return store ? store->FindAsset(name) : nullptr;
}

const char* JsonKindName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

// Three numbers are Euler angles; everything else goes to the four-number read, whose error text
// names both forms.
void FieldCodec<Quaternion>::Read(Quaternion& out, const Json& j, LoadContext& ctx, const std::string& path) {
    if (j.is_array() && j.size() == 3) {
        float f[3];
        if (detail::ReadFloats(f, j, ctx, path, "Euler angles")) out = Quaternion::Euler(f[0], f[1], f[2]);
        return;
    }
    float f[4];
    if (detail::ReadFloats(f, j, ctx, path, "a rotation (3 Euler degrees or 4 quaternion components)"))
        out = Quaternion{f[0], f[1], f[2], f[3]}.Normalized();
}

void FieldCodec<Color>::Read(Color& out, const Json& j, LoadContext& ctx, const std::string& path) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        // Seven characters are "#" and three byte pairs, nine add alpha, which otherwise stays
        // 255. The odd length keeps s[i + 2] in range. "#FF8000" runs with i = 0, 2, 4 and gives
        // 255, 128, 0.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            uint8_t b[4] = {0, 0, 0, 255};
            bool ok = true;
            for (size_t i = 0; i + 1 < s.size() && ok; i += 2) {
                int hi = hex(s[i + 1]), lo = hex(s[i + 2]);
                ok = hi >= 0 && lo >= 0;
                if (ok) b[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
            }
            if (ok) {
                out = Color::FromBytes(b[0], b[1], b[2], b[3]);
                return;
            }
        }
        return ctx.Fail(path, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + s + "\"");
    }
    if (j.is_array() && j.size() == 3) {
        float f[3];
        // Array components are used as given, with no scaling from bytes; alpha becomes 1.
        if (detail::ReadFloats(f, j, ctx, path, "a colour")) out = {f[0], f[1], f[2], 1.0f};
        return;
    }
    float f[4];
    if (detail::ReadFloats(f, j, ctx, path, "a colour ([r, g, b] or [r, g, b, a] or \"#RRGGBB\")"))
        out = {f[0], f[1], f[2], f[3]};
}

}  // namespace lh
