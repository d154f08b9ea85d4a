#pragma once
// The registry of content types: component types, asset types and nested records, each
// with a factory and the fields that content files may set by name.
//
//   void RegisterPhysicsContent(TypeRegistry& r) {
//       r.Component<BoxCollider>("BoxCollider")
//           .Inherit<Collider>()
//           .Field("size", &BoxCollider::size)
//           .Property<Vector3>("center", [](BoxCollider& b, Vector3 c) { b.SetCenter(c); });
//   }
//
// Registration is explicit (called from the engine's and the game's start-up), never from
// static initialisers, so that nothing depends on link order.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/FieldCodec.h"
#include "engine/scene/Component.h"

namespace lh {

struct FieldInfo {
    std::string name;
    /// Reads the JSON value into the field of `self` (a pointer to the registered type).
    std::function<void(void* self, const Json& value, LoadContext& ctx, const std::string& path)> read;
};

struct TypeInfo {
    enum class Kind { Component, Asset, Record };
    std::string name;
    Kind kind = Kind::Record;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> makeComponent;
    std::function<std::unique_ptr<Asset>()> makeAsset;
    /// From the object the factory made to a pointer to the registered type.
    std::function<void*(Object*)> self;
    std::vector<FieldInfo> fields;

    const FieldInfo* FindField(std::string_view fieldName) const;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    /// A field set directly on a member.
    template <class V>
    TypeBuilder& Field(std::string name, V T::*member) {
        Add(std::move(name), [member](void* self, const Json& j, LoadContext& ctx, const std::string& path) {
            FieldCodec<V>::Read(static_cast<T*>(self)->*member, j, ctx, path);
        });
        return *this;
    }

    /// A field set through a setter (for values that need work when they change). A value
    /// holding references is complete only once the file's references resolve, so the setter
    /// then runs at that point (after the fix-ups the value itself deferred).
    template <class V>
    TypeBuilder& Property(std::string name, std::function<void(T&, V)> setter) {
        Add(std::move(name), [setter](void* self, const Json& j, LoadContext& ctx, const std::string& path) {
            // On the heap: deferred reference fix-ups write into it after this returns.
            auto value = std::make_shared<V>();
            const size_t before = ctx.DeferredCount();
            FieldCodec<V>::Read(*value, j, ctx, path);
            if (ctx.Failed()) return;
            auto* target = static_cast<T*>(self);
            if (ctx.DeferredCount() == before) {
                setter(*target, std::move(*value));
                return;
            }
            ctx.Defer([setter, target, value](LoadContext& c) {
                if (!c.Failed()) setter(*target, std::move(*value));
            });
        });
        return *this;
    }

    /// Takes over every field already registered for the base type B.
    template <class B>
    TypeBuilder& Inherit();

private:
    void Add(std::string name,
             std::function<void(void*, const Json&, LoadContext&, const std::string&)> read) {
        for (auto& f : info_.fields)
            if (f.name == name) {
                f.read = std::move(read);  // a derived type may redefine a base field
                return;
            }
        info_.fields.push_back(FieldInfo{std::move(name), std::move(read)});
    }
    TypeInfo& info_;
};

class TypeRegistry {
public:
    /// The registry content loading uses.
    static TypeRegistry& Global();

    template <class T>
    TypeBuilder<T> Component(std::string name) {
        static_assert(std::is_base_of_v<lh::Component, T>);
        TypeInfo& info = Declare(std::move(name), typeid(T), TypeInfo::Kind::Component);
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.makeComponent = [] { return std::unique_ptr<lh::Component>(new T()); };
        info.self = [](Object* o) -> void* { return static_cast<T*>(static_cast<lh::Component*>(o)); };
        return TypeBuilder<T>(info);
    }

    template <class T>
    TypeBuilder<T> Asset(std::string name) {
        static_assert(std::is_base_of_v<lh::Asset, T>);
        TypeInfo& info = Declare(std::move(name), typeid(T), TypeInfo::Kind::Asset);
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.makeAsset = [] { return std::unique_ptr<lh::Asset>(new T()); };
        info.self = [](Object* o) -> void* { return static_cast<T*>(static_cast<lh::Asset*>(o)); };
        return TypeBuilder<T>(info);
    }

    /// A plain struct that appears as a JSON object inside fields.
    template <class T>
    TypeBuilder<T> Record(std::string name) {
        TypeInfo& info = Declare(std::move(name), typeid(T), TypeInfo::Kind::Record);
        return TypeBuilder<T>(info);
    }

    template <class E>
    void Enum(std::string name, std::initializer_list<std::pair<const char*, E>> values) {
        EnumNames<E>::typeName = std::move(name);
        EnumNames<E>::values.clear();
        for (const auto& [n, v] : values) EnumNames<E>::values.emplace_back(n, v);
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    /// Every registered type name, sorted (for error messages).
    std::vector<std::string> Names() const;

private:
    TypeInfo& Declare(std::string name, std::type_index type, TypeInfo::Kind kind);
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::Inherit() {
    static_assert(std::is_base_of_v<B, T>);
    const TypeInfo* base = TypeRegistry::Global().Find(std::type_index(typeid(B)));
    if (!base) return *this;
    for (const FieldInfo& f : base->fields) {
        auto read = f.read;
        Add(f.name, [read](void* self, const Json& j, LoadContext& ctx, const std::string& path) {
            read(static_cast<B*>(static_cast<T*>(self)), j, ctx, path);
        });
    }
    return *this;
}

}  // namespace lh
