#pragma once
// Conversions between the engine's math types and Bullet's. Internal to engine/physics and
// engine/rope: nothing above them sees a Bullet type.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

namespace lh::detail {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// Both libraries store a rotation as (x, y, z, w) with the same product and the same action
// on vectors, so the components carry over unchanged whatever the handedness of the axes.
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform MakeBtTransform(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}
inline Vector4 ToVector4(const btVector3& v, float w = 0.0f) { return {v.x(), v.y(), v.z(), w}; }

}  // namespace lh::detail
