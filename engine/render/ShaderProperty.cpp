/*
 * Interns property names in one table that is built on first use. A vector turns an id into its
 * name and a hash map turns a name back into its id; an unknown name is appended, so an id is
 * simply a position in the vector and the first name added after the built-in five gets 5.
 */
#include "engine/render/ShaderProperty.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"

namespace lh {

namespace {

struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

struct Table {
    // Names live in stable heap strings so that the map's views stay valid as the list grows.
    std::vector<std::unique_ptr<std::string>> names;
    std::unordered_map<std::string_view, int, NameHash, std::equal_to<>> ids;

    Table() {
        // Order fixes the constants in the header.
        for (const char* n :
             {"_Color", "_ShadowColor", "_MainTex", "_CustomLightDirection", "_EmissionColor"})
            Add(n);
    }
    int Add(std::string_view name) {
        names.push_back(std::make_unique<std::string>(name));
        int id = static_cast<int>(names.size()) - 1;
        // The key must view the stored copy, not the `name` argument, whose characters may be gone
        // once the caller returns.
        ids.emplace(std::string_view(*names.back()), id);
        return id;
    }
};

Table& GetTable() {
    static Table table;
    return table;
}

}  // namespace

int ShaderProperty::PropertyToId(std::string_view name) {
    if (name.empty()) {
        Log::Error("ShaderProperty::PropertyToId: empty property name");
        return -1;
    }
    Table& t = GetTable();
    if (auto it = t.ids.find(name); it != t.ids.end()) return it->second;
    return t.Add(name);
}

std::string_view ShaderProperty::NameOf(int id) {
    Table& t = GetTable();
    // Ids are dense, so this range check is the whole validity test; it also catches the -1 given
    // for an empty name.
    if (id < 0 || id >= static_cast<int>(t.names.size())) return {};
    return *t.names[static_cast<size_t>(id)];
}

int ShaderProperty::Count() { return static_cast<int>(GetTable().names.size()); }

}  // namespace lh
