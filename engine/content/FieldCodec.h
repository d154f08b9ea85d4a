/*
 * Each C++ field type is matched at compile time to a codec that checks the JSON value's kind,
 * converts it and writes it to the field. Problems are not thrown or returned to the caller of a
 * codec; they are recorded in the LoadContext with the JSON path, so callers check the context
 * afterwards. Lists recurse into the codec of their element type and extend the path with the
 * index. References are the exception to immediate writing: they leave a fix-up in the context,
 * which fills the field when the deferred work is resolved.
 */
#pragma once
// How one field value is read from JSON. Each supported field type has a codec; a value of
// the wrong kind is an error naming the JSON path. Supported: bool, integers, floats,
// strings, Vector2/3/4, Quaternion (3 Euler degrees or 4 components), Color ([r,g,b(,a)]
// in 0..1 or "#RRGGBB(AA)"), Rect, registered enums (by name), std::vector of any of
// these, registered records (objects), and references: Ref<Entity>/Ref<SomeComponent> by
// path within the same file, Ref<SomeAsset> by resource name.
#include <nlohmann/json.hpp>

#include <limits>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/LoadContext.h"
#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector4.h"
#include "engine/scene/Ref.h"

namespace lh {

using Json = nlohmann::json;

/// The names of an enum's values, filled by TypeRegistry::Enum.
template <class E>
struct EnumNames {
    // One set of names per enum type, shared by the whole program. An empty list of values is how
    // the codec recognises an enum that was not registered.
    static inline std::string typeName;
    static inline std::vector<std::pair<std::string, E>> values;
};

/// Reads a registered record type's fields from a JSON object (defined in TypeRegistry.cpp).
bool ReadRecord(std::type_index type, void* target, const Json& j, LoadContext& ctx, const std::string& path);
/// Resolves an asset reference by name through the context's resource store.
Asset* FindAssetForReference(const LoadContext& ctx, const std::string& name);
const char* JsonKindName(const Json& j);

// The second parameter exists only so that the specializations below can be chosen by a type
// trait, such as integral, floating point or enum. A type that matches none of them still compiles
// and is looked up by its type_index at run time.
template <class T, class Enable = void>
struct FieldCodec {
    // Anything without its own codec must be a registered record.
    static void Read(T& out, const Json& j, LoadContext& ctx, const std::string& path) {
        ReadRecord(std::type_index(typeid(T)), &out, j, ctx, path);
    }
};

namespace detail {
// Returns void so that a codec can report the problem and leave in one return statement.
inline void WrongKind(LoadContext& ctx, const std::string& path, const char* expected, const Json& j) {
    ctx.Fail(path, std::string("expected ") + expected + ", found " + JsonKindName(j));
}
/// A JSON number as T, refused when T cannot hold it (no silent wrap-around or infinity).
template <class T>
bool ReadNumber(T& out, const Json& j, LoadContext& ctx, const std::string& path) {
    // Floating-point fields also accept whole JSON numbers, so 3 is as good as 3.0. The reverse
    // does not hold: 3.0 is refused for an integer field.
    if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) {
            WrongKind(ctx, path, "a number", j);
            return false;
        }
        const double v = j.get<double>();
        // Compared as double before narrowing: 1e39 is a valid double but exceeds the largest
        // float, about 3.4e38, and is refused. Writing the test as a negated range also refuses
        // NaN, for which both comparisons are false.
        if (!(v >= -static_cast<double>(std::numeric_limits<T>::max()) &&
              v <= static_cast<double>(std::numeric_limits<T>::max()))) {
            ctx.Fail(path, "number " + j.dump() + " out of range");
            return false;
        }
        out = static_cast<T>(v);
    } else {
        if (!j.is_number_integer()) {
            WrongKind(ctx, path, "an integer", j);
            return false;
        }
        bool fits;
        // The JSON library keeps parsed non-negative integers as unsigned and negative ones as
        // signed, so each is compared in its own 64-bit form. For a uint8_t field, 300 fails here
        // because it is above 255, and -1 fails in the other branch because it is below 0.
        if (j.is_number_unsigned()) {
            fits = j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max());
        } else {
            const auto v = j.get<int64_t>();
            // The test for v <= 0 comes before the cast to unsigned, because a negative value
            // would turn into a huge one and fail the upper bound.
            fits = v >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
                   (v <= 0 || static_cast<uint64_t>(v) <= static_cast<uint64_t>(std::numeric_limits<T>::max()));
        }
        if (!fits) {
            ctx.Fail(path, "integer " + j.dump() + " out of range");
            return false;
        }
        out = j.is_number_unsigned() ? static_cast<T>(j.get<uint64_t>()) : static_cast<T>(j.get<int64_t>());
    }
    return true;
}

// Fills out only if the array has exactly N numbers, each in range for a float. On failure some
// elements may already be written, so the callers read into a local array and assign the real
// field only when this returns true.
template <size_t N>
bool ReadFloats(float (&out)[N], const Json& j, LoadContext& ctx, const std::string& path, const char* what) {
    if (!j.is_array() || j.size() != N) {
        ctx.Fail(path, std::string("expected ") + what + " (an array of " + std::to_string(N) +
                           " numbers), found " + JsonKindName(j) +
                           (j.is_array() ? " of " + std::to_string(j.size()) : ""));
        return false;
    }
    // The index is added to the path, so a bad third element of "/size" is reported at "/size/2".
    for (size_t i = 0; i < N; ++i)
        if (!ReadNumber(out[i], j[i], ctx, path + "/" + std::to_string(i))) return false;
    return true;
}
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static void Read(bool& out, const Json& j, LoadContext& ctx, const std::string& path) {
        // Only true and false are accepted; the numbers 0 and 1 are not converted.
        if (!j.is_boolean()) return detail::WrongKind(ctx, path, "a boolean", j);
        out = j.get<bool>();
    }
};

// Covers every integer width and signedness through ReadNumber, which leaves the field unchanged
// when the value does not fit. bool is also an integral type in C++, but is kept out because it
// has its own rule above.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(T& out, const Json& j, LoadContext& ctx, const std::string& path) {
        detail::ReadNumber(out, j, ctx, path);
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(T& out, const Json& j, LoadContext& ctx, const std::string& path) {
        detail::ReadNumber(out, j, ctx, path);
    }
};

template <>
struct FieldCodec<std::string> {
    static void Read(std::string& out, const Json& j, LoadContext& ctx, const std::string& path) {
        if (!j.is_string()) return detail::WrongKind(ctx, path, "a string", j);
        out = j.get<std::string>();
    }
};

template <>
struct FieldCodec<Vector2> {
    static void Read(Vector2& out, const Json& j, LoadContext& ctx, const std::string& path) {
        float f[2];
        if (detail::ReadFloats(f, j, ctx, path, "a 2-vector")) out = {f[0], f[1]};
    }
};

template <>
struct FieldCodec<Vector3> {
    static void Read(Vector3& out, const Json& j, LoadContext& ctx, const std::string& path) {
        float f[3];
        if (detail::ReadFloats(f, j, ctx, path, "a 3-vector")) out = {f[0], f[1], f[2]};
    }
};

template <>
struct FieldCodec<Vector4> {
    static void Read(Vector4& out, const Json& j, LoadContext& ctx, const std::string& path) {
        float f[4];
        if (detail::ReadFloats(f, j, ctx, path, "a 4-vector")) out = {f[0], f[1], f[2], f[3]};
    }
};

template <>
struct FieldCodec<Rect> {
    static void Read(Rect& out, const Json& j, LoadContext& ctx, const std::string& path) {
        float f[4];
        if (detail::ReadFloats(f, j, ctx, path, "a rect [x, y, width, height]"))
            out = {f[0], f[1], f[2], f[3]};
    }
};

template <>
struct FieldCodec<Quaternion> {
    static void Read(Quaternion& out, const Json& j, LoadContext& ctx, const std::string& path);
};

template <>
struct FieldCodec<Color> {
    static void Read(Color& out, const Json& j, LoadContext& ctx, const std::string& path);
};

// Enums are written by name, never by number. The names are compared exactly, including case, and
// the first match in registration order wins.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(E& out, const Json& j, LoadContext& ctx, const std::string& path) {
        if (EnumNames<E>::values.empty()) return ctx.Fail(path, "enum type not registered");
        if (!j.is_string())
            return detail::WrongKind(ctx, path, ("a " + EnumNames<E>::typeName + " name").c_str(), j);
        const auto& name = j.get_ref<const std::string&>();
        for (const auto& [n, v] : EnumNames<E>::values)
            if (n == name) {
                out = v;
                return;
            }
        // The message lists the registered names, separated by commas, so that a content author
        // can correct a typo from the error alone.
        std::string known;
        for (const auto& [n, v] : EnumNames<E>::values) known += (known.empty() ? "" : ", ") + n;
        ctx.Fail(path,
                 "unknown " + EnumNames<E>::typeName + " value \"" + name + "\" (known: " + known + ")");
    }
};

// Replaces the whole list, so elements the field held before, such as defaults, do not survive. A
// value that is not an array leaves the old list in place.
template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(std::vector<T>& out, const Json& j, LoadContext& ctx, const std::string& path) {
        if (!j.is_array()) return detail::WrongKind(ctx, path, "an array", j);
        out.clear();
        // The list gets its final size before any element is read. Elements that are references
        // hand their address to a deferred fix-up, and growing the list one element at a time
        // would move them and leave those addresses dangling.
        out.resize(j.size());
        for (size_t i = 0; i < j.size() && !ctx.Failed(); ++i)
            FieldCodec<T>::Read(out[i], j[i], ctx, path + "/" + std::to_string(i));
    }
};

// Null clears the reference at once. A string is only remembered here, because its target may come
// later in the file or in another file of the same load; finding it and checking its type happen
// in the fix-up.
template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(Ref<T>& out, const Json& j, LoadContext& ctx, const std::string& path) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        if (!j.is_string()) return detail::WrongKind(ctx, path, "a reference (a path string or null)", j);
        std::string target = j.get<std::string>();
        Ref<T>* slot = &out;  // fields live in heap-allocated components: stable until the load ends
        // The target and path are captured by value since the fix-up runs after this call has
        // returned. The context comes in as an argument, so errors go to the context that is
        // resolving.
        ctx.Defer([slot, target, path](LoadContext& c) {
            if constexpr (std::is_base_of_v<Asset, T>) {
                Asset* a = FindAssetForReference(c, target);
                // A missing resource and one of another type both end as null after the cast,
                // which is why they share one message.
                T* t = dynamic_cast<T*>(a);
                if (!t) return c.Fail(path, "no resource named \"" + target + "\" of the expected type");
                *slot = t;
            } else {
                // Asked before the lookup because FindEntity returns nullptr both for an unknown
                // path and for a shared one; without this test a duplicate name would be reported
                // as a dangling reference.
                if (c.IsAmbiguous(target))
                    return c.Fail(path, "ambiguous reference \"" + target +
                                            "\": more than one object at that path (give them different names)");
                Entity* e = c.FindEntity(target);
                if (!e) return c.Fail(path, "dangling reference \"" + target + "\": no object at that path");
                if constexpr (std::is_same_v<T, Entity>) {
                    *slot = e;
                } else {
                    // A component reference names the object that carries the component, not the
                    // component itself; the field's type selects which component is taken.
                    T* comp = e->GetComponent<T>();
                    if (!comp)
                        return c.Fail(path,
                                      "object \"" + target + "\" has no component of the expected type");
                    *slot = comp;
                }
            }
        });
    }
};

}  // namespace lh
