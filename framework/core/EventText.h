#pragma once
// The text form of an event argument inside a raise's log line. Numbers use the shortest text
// that reads back to the same value ("0.1", "2", "-1.5"); vectors are "(x, y, z)".
// Another argument type gets a line of its own by declaring, in its own namespace,
//     void AppendEventText(std::string& out, const MyType& value);
#include <charconv>
#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/CharConv.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

namespace lh {

template <class T>
concept EventTextNumber = std::is_arithmetic_v<T> && !std::same_as<T, bool> && !std::same_as<T, char>;
template <class T>
concept EventTextEnum = std::is_enum_v<T>;

template <EventTextNumber T>
void AppendEventText(std::string& out, T value) {
    char buffer[64];
    auto result = ToChars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

inline void AppendEventText(std::string& out, bool value) { out += value ? "True" : "False"; }
inline void AppendEventText(std::string& out, char value) { out += value; }
inline void AppendEventText(std::string& out, std::string_view value) { out += value; }
inline void AppendEventText(std::string& out, const std::string& value) { out += value; }
inline void AppendEventText(std::string& out, const char* value) { out += value ? value : ""; }

template <EventTextEnum E>
void AppendEventText(std::string& out, E value) {
    AppendEventText(out, static_cast<std::underlying_type_t<E>>(value));
}

/// "(x, y, ...)" for vectors.
inline void AppendEventTextComponents(std::string& out, std::initializer_list<float> components) {
    out += '(';
    const char* separator = "";
    for (float c : components) {
        out += separator;
        AppendEventText(out, c);
        separator = ", ";
    }
    out += ')';
}

inline void AppendEventText(std::string& out, const Vector2& v) {
    AppendEventTextComponents(out, {v.x, v.y});
}
inline void AppendEventText(std::string& out, const Vector3& v) {
    AppendEventTextComponents(out, {v.x, v.y, v.z});
}
inline void AppendEventText(std::string& out, const Vector4& v) {
    AppendEventTextComponents(out, {v.x, v.y, v.z, v.w});
}

}  // namespace lh
