#pragma once
// Extensions: small stateless helpers on numbers, text, vectors, colours and collections, each
// taking the value it acts on first. Helpers on transforms and scene objects are in
// SceneExtensions.h.
//
// Randomness: the two Shuffle forms draw from ShuffleRandom(); every other random helper draws
// from Random::Global() (float ranges include both ends, integer ranges exclude the upper).
//
// Collections are any random-access range with a size (std::vector, std::array, std::span);
// "list" helpers take a std::vector. Misuse (an empty collection where an element is needed,
// a bad length) throws std::out_of_range or std::invalid_argument naming the helper.
#include <charconv>
#include <concepts>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <ranges>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Random.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace lh::Extensions {

template <class C>
concept Collection = std::ranges::random_access_range<C> && std::ranges::sized_range<C>;

// --- Number and text formatting ----------------------------------------------------------

/// Compact text for counters: |n| <= 999 as is ("999", "-999"); thousands with one optional
/// decimal ("1K", "1.1K", "12.3K", "1000K" for 999999); millions with up to two ("1M",
/// "1.23M"); billions with up to three ("2.147B"). The last digit shown is rounded half away
/// from zero; trailing zeros and a bare decimal point are dropped.
std::string GetAbbreviation(int number);
/// As GetAbbreviation, but in the thousands band the number is first truncated toward zero
/// to whole hundreds: 1599 gives "1.5K", 999999 gives "999.9K". Millions and billions round.
std::string GetAbbreviationRoundToFloor(int number);
/// `source` cut to its first length − 3 characters plus "..." when it has more than
/// length − 3 characters (the result then has exactly `length` characters); else `source`.
/// Characters are UTF-8 code points, so a cut never splits one. Throws std::invalid_argument
/// when length < 3.
std::string GetAbbreviation(std::string_view source, int length);
/// `source` with its last occurrence of `find` replaced by `replace`; unchanged when `find`
/// does not occur. Byte-wise comparison; an empty `find` matches at the end.
std::string ReplaceLastOccurrence(std::string_view source, std::string_view find, std::string_view replace);

/// "(x; y)" and "(x; y; z)", each number in its shortest round-trip form ("1.5", "-2").
std::string ToTovrikString(const Vector2& v);
std::string ToTovrikString(const Vector3& v);

namespace detail {
void AppendNumber(std::string& out, double value);
void AppendNumber(std::string& out, float value);
void AppendNumber(std::string& out, long long value);
void AppendNumber(std::string& out, unsigned long long value);
void LogLine(std::string_view line);

/// The text of one element in ToTovrikString and Print. Pointers read through (a null one
/// gives no text); vectors use ToTovrikString; other types need a std::string ToString()
/// member.
template <class T>
void AppendText(std::string& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        out += value ? "True" : "False";
    } else if constexpr (std::is_same_v<T, char>) {
        out += value;
    } else if constexpr (std::is_floating_point_v<T>) {
        AppendNumber(out, value);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        AppendNumber(out, static_cast<long long>(value));
    } else if constexpr (std::is_integral_v<T>) {
        AppendNumber(out, static_cast<unsigned long long>(value));
    } else if constexpr (std::is_enum_v<T>) {
        AppendText(out, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        out += std::string_view(value);
    } else if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3>) {
        out += ToTovrikString(value);
    } else if constexpr (std::is_pointer_v<T>) {
        if (value != nullptr) AppendText(out, *value);
    } else if constexpr (requires { value.ToString(); }) {
        out += value.ToString();
    } else {
        static_assert(sizeof(T) == 0, "no text form for this element type");
    }
}
}  // namespace detail

/// Each element's text followed by ", ": "1, 2, 3, " (empty for an empty collection).
template <std::ranges::input_range C>
std::string ToTovrikString(const C& collection) {
    std::string out;
    for (const auto& element : collection) {
        detail::AppendText(out, element);
        out += ", ";
    }
    return out;
}

/// Logs one info line: each element's text followed by " " (a null pointer gives no text).
template <std::ranges::input_range C>
void Print(const C& collection) {
    std::string line;
    for (const auto& element : collection) {
        detail::AppendText(line, element);
        line += ' ';
    }
    detail::LogLine(line);
}

/// Logs one info line per row: the row's elements, each followed by " ". Rows may differ in
/// length; every element is printed.
template <class T>
void Print(const std::vector<std::vector<T>>& rows) {
    for (const auto& row : rows) Print(row);
}

// --- Numbers -----------------------------------------------------------------------------

/// Maps value from [from1, to1] onto [from2, to2], linearly and without clamping.
/// from1 == to1 divides by zero (an infinite or NaN result).
inline float Remap(float value, float from1, float to1, float from2, float to2) {
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}
inline float Remap(int value, float from1, float to1, float from2, float to2) {
    return Remap(static_cast<float>(value), from1, to1, from2, to2);
}
/// from <= value <= to.
inline bool IsInRange(float value, float from, float to) { return from <= value && value <= to; }
/// range.x <= value <= range.y.
inline bool IsInRange(float value, Vector2 range) { return IsInRange(value, range.x, range.y); }
/// Truncated toward zero; beyond the int range it saturates, and NaN gives 0.
int ToInt(float value);
/// Uniform in [−value, value].
inline float GetRandom(float value) { return Random::Global().Range(-value, value); }
/// Uniform in [range.x, range.y].
inline float GetRandom(Vector2 range) { return Random::Global().Range(range.x, range.y); }
/// A uniform float in [range.x, range.y], truncated toward zero.
inline int GetRandomToInt(Vector2 range) { return ToInt(GetRandom(range)); }
inline float Max(Vector2 v) { return v.x > v.y ? v.x : v.y; }
/// Degrees: r = angle mod 360 with the sign of the angle, then r − 360 when r > 180. So 270
/// gives −90 and 540 gives 180, while −270 stays −270.
float GetWrappedAngle(float currentRotation);

// --- Vectors and colours -----------------------------------------------------------------

inline Vector3 NewSetX(Vector3 v, float x) { return {x, v.y, v.z}; }
inline Vector3 NewSetY(Vector3 v, float y) { return {v.x, y, v.z}; }
inline Vector3 NewSetZ(Vector3 v, float z) { return {v.x, v.y, z}; }
inline Vector2 NewSetX(Vector2 v, float x) { return {x, v.y}; }
inline Vector2 NewSetY(Vector2 v, float y) { return {v.x, y}; }
inline Color NewSetAlpha(Color color, float alpha) { return {color.r, color.g, color.b, alpha}; }
/// Each component uniform in [−rangeValue, rangeValue].
Vector3 GetRandomVector3(float rangeValue);
/// `axisCount` components (clamped to 0..3) uniform in [−rangeValue, rangeValue], on axes
/// chosen at random; the others are 0.
Vector3 GetRandomVector3(float rangeValue, int axisCount);
/// Component-wise mean; zero for an empty collection.
Vector3 GetMean(std::span<const Vector3> points);

// --- Indices and collections -------------------------------------------------------------

namespace detail {
[[noreturn]] void ThrowEmpty(const char* helper);
template <class C>
int Count(const C& c) {
    return static_cast<int>(std::ranges::size(c));
}
}  // namespace detail

/// `index` wrapped into [0, count): −1 gives count − 1, count gives 0. Throws
/// std::out_of_range for an empty collection.
template <Collection C>
int CircleIndex(const C& collection, int index) {
    const int n = detail::Count(collection);
    if (n == 0) detail::ThrowEmpty("CircleIndex");
    const int r = index % n;
    if (r == 0) return 0;
    return index > 0 ? r : r + n;
}
template <Collection C>
decltype(auto) CircleIndexElement(C&& collection, int index) {
    return std::ranges::begin(collection)[CircleIndex(collection, index)];
}
/// The element at `index` clamped to [0, count − 1]. Throws for an empty collection.
template <Collection C>
decltype(auto) ClampIndex(C&& collection, int index) {
    const int n = detail::Count(collection);
    if (n == 0) detail::ThrowEmpty("ClampIndex");
    return std::ranges::begin(collection)[index < 0 ? 0 : (index >= n ? n - 1 : index)];
}
/// Uniform in [0, count); 0 for an empty collection.
template <Collection C>
int GetRandomIndex(const C& collection) {
    return Random::Global().Range(0, detail::Count(collection));
}
/// The element at a random index. Throws for an empty collection.
template <Collection C>
decltype(auto) GetRandomElement(C&& collection) {
    if (detail::Count(collection) == 0) detail::ThrowEmpty("GetRandomElement");
    return std::ranges::begin(collection)[GetRandomIndex(collection)];
}

/// The generator behind Shuffle, seeded from the clock at first use; reseed it for a
/// repeatable run.
Random& ShuffleRandom();
/// Fisher–Yates from the end: with m = count, while m > 1 draw k in [0, m), decrease m, swap
/// the elements at k and m.
template <Collection C>
void Shuffle(C&& collection) {
    auto first = std::ranges::begin(collection);
    Random& random = ShuffleRandom();
    for (int m = detail::Count(collection); m > 1;) {
        const int k = random.Range(0, m);
        --m;
        using std::swap;
        swap(first[k], first[m]);
    }
}

/// from, from + 1, ..., to − 1 (empty when to == from). Throws std::invalid_argument when
/// to < from.
std::vector<int> CreateFillFromToArray(int from, int to);
/// Appends from, from + 1, ..., to − 1 (nothing when to <= from).
void FillFromTo(std::vector<int>& list, int from, int to);
/// The smallest element; 2147483647 for an empty collection.
int GetMinElement(std::span<const int> values);
/// The largest element; −2147483648 for an empty collection.
int GetMaxElement(std::span<const int> values);

/// Appends `element`. Despite the name it does not look for an equal element first: callers
/// written against this helper rely on it appending every time.
template <class T, class U>
void AddElementIfNotExist(std::vector<T>& list, U&& element) {
    list.push_back(std::forward<U>(element));
}
template <class T, class U>
void AddFirst(std::vector<T>& list, U&& value) {
    list.insert(list.begin(), std::forward<U>(value));
}
template <class T, class U>
void AddLast(std::vector<T>& list, U&& value) {
    list.push_back(std::forward<U>(value));
}
/// Removes and returns the first element. Throws for an empty list.
template <class T>
T PopFirst(std::vector<T>& list) {
    if (list.empty()) detail::ThrowEmpty("PopFirst");
    T value = std::move(list.front());
    list.erase(list.begin());
    return value;
}
/// Removes and returns the last element. Throws for an empty list.
template <class T>
T PopLast(std::vector<T>& list) {
    if (list.empty()) detail::ThrowEmpty("PopLast");
    T value = std::move(list.back());
    list.pop_back();
    return value;
}
/// The same as PopLast.
template <class T>
T RemoveLast(std::vector<T>& list) {
    if (list.empty()) detail::ThrowEmpty("RemoveLast");
    return PopLast(list);
}
/// Removes the first element. Throws for an empty list.
template <class T>
void RemoveFirst(std::vector<T>& list) {
    if (list.empty()) detail::ThrowEmpty("RemoveFirst");
    list.erase(list.begin());
}
/// For each item of `items` in order, removes the first equal element of `list`, if any.
/// `items` may be `list` itself (which then empties it).
template <class T, std::ranges::input_range R>
void RemoveRange(std::vector<T>& list, const R& items) {
    if constexpr (std::is_same_v<std::remove_cvref_t<R>, std::vector<T>>) {
        if (std::addressof(items) == std::addressof(list)) {
            list.clear();
            return;
        }
    }
    for (const auto& item : items) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (*it == item) {
                list.erase(it);
                break;
            }
        }
    }
}
template <class T>
void Swap(T& first, T& second) {
    using std::swap;
    swap(first, second);
}

namespace detail {
template <class F>
struct IsStdFunction : std::false_type {};
template <class Sig>
struct IsStdFunction<std::function<Sig>> : std::true_type {};

template <class F>
bool IsNullCallable(const F& f) {
    if constexpr (std::is_pointer_v<F> || std::is_member_pointer_v<F> || IsStdFunction<F>::value)
        return f == nullptr;
    else
        return false;
}
}  // namespace detail

/// Calls action(item, index) — or action(item) — for each item in order, index from 0.
/// A null action (empty std::function or null function pointer) calls nothing.
template <std::ranges::input_range R, class F>
void ForEach(R&& source, F&& action) {
    if (detail::IsNullCallable(action)) return;
    int index = 0;
    for (auto&& item : source) {
        if constexpr (std::is_invocable_v<F&, decltype(item), int>)
            std::invoke(action, item, index);
        else
            std::invoke(action, item);
        ++index;
    }
}
/// As above; a null source acts as empty.
template <std::ranges::input_range R, class F>
void ForEach(R* source, F&& action) {
    if (source != nullptr) ForEach(*source, std::forward<F>(action));
}

}  // namespace lh::Extensions
