/*
 * Gives the engine one storage form for every tweened type: From packs a value into four floats
 * and pads with zeros, and As reads the leading floats back. No type is recorded, so a value must
 * be read as the type it was written from. Tween::To relies on this by using the same T for its
 * getter, its setter and kTweenComponents.
 */
#pragma once
// The value of a tween: up to four floats, read and written as the tweened type.
#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

namespace lh {

struct TweenValue {
    float v[4] = {0, 0, 0, 0};

    static TweenValue From(float f) { return {{f, 0, 0, 0}}; }
    static TweenValue From(Vector2 a) { return {{a.x, a.y, 0, 0}}; }
    static TweenValue From(const Vector3& a) { return {{a.x, a.y, a.z, 0}}; }
    static TweenValue From(const Vector4& a) { return {{a.x, a.y, a.z, a.w}}; }
    static TweenValue From(const Color& c) { return {{c.r, c.g, c.b, c.a}}; }
    static TweenValue From(const Quaternion& q) { return {{q.x, q.y, q.z, q.w}}; }

    template <class T>
    T As() const;
};

// As has no general definition; a type works only if it has a specialization such as these.
template <>
inline float TweenValue::As<float>() const {
    return v[0];
}
template <>
inline Vector2 TweenValue::As<Vector2>() const {
    return {v[0], v[1]};
}
template <>
inline Vector3 TweenValue::As<Vector3>() const {
    return {v[0], v[1], v[2]};
}
template <>
inline Vector4 TweenValue::As<Vector4>() const {
    return {v[0], v[1], v[2], v[3]};
}
template <>
inline Color TweenValue::As<Color>() const {
    return {v[0], v[1], v[2], v[3]};
}
template <>
inline Quaternion TweenValue::As<Quaternion>() const {
    return {v[0], v[1], v[2], v[3]};
}

/// Number of floats a tweenable type carries (0 for a type that cannot be tweened).
template <class T>
inline constexpr int kTweenComponents = 0;
// Quaternion has From and As but no count here, so it keeps 0 and Tween::To rejects it at compile
// time; rotations go through the RotateTo factories.
template <>
inline constexpr int kTweenComponents<float> = 1;
template <>
inline constexpr int kTweenComponents<Vector2> = 2;
template <>
inline constexpr int kTweenComponents<Vector3> = 3;
template <>
inline constexpr int kTweenComponents<Vector4> = 4;
template <>
inline constexpr int kTweenComponents<Color> = 4;

}  // namespace lh
