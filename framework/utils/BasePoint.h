#pragma once
// Pose records shared by the trail and background helpers.
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace lh {

/// A world pose: position and rotation.
struct BasePoint {
    Vector3 position;
    Quaternion rotation = Quaternion::Identity();

    BasePoint() = default;
    BasePoint(const Vector3& position_, const Quaternion& rotation_) : position(position_), rotation(rotation_) {}
};

/// A pose with the rotation as Euler angles in degrees.
struct BaseEulerPoint {
    Vector3 position;
    Vector3 eulerRotation;

    BaseEulerPoint() = default;
    BaseEulerPoint(const Vector3& position_, const Vector3& eulerRotation_)
        : position(position_), eulerRotation(eulerRotation_) {}
};

}  // namespace lh
