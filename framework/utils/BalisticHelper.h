#pragma once
// BalisticHelper: closed-form projectile motion under constant gravity. Vectors in world
// units, time in seconds.
//
//   Vector3 v = BalisticHelper::CalculateVelocity(from, to, 1.2f, {0, -9.81f, 0});
//   BalisticHelper::CalculatePathByVelocity(points, from, v, 1.2f, 0.05f, {0, -9.81f, 0});
#include <vector>

#include "engine/core/Vector3.h"

namespace lh {

class BalisticHelper {
public:
    BalisticHelper() = delete;

    /// from + velocity·t + gravity·t²/2.
    static Vector3 CalculatePosition(const Vector3& from, const Vector3& velocity, float time, const Vector3& gravity);
    /// The launch velocity that reaches `to` after `time`. std::invalid_argument when time is 0
    /// (no finite velocity does it) or not finite.
    static Vector3 CalculateVelocity(const Vector3& from, const Vector3& to, float time, const Vector3& gravity);
    /// Clears `points`, then the positions at t = 0, timestep, 2·timestep, … while t < time,
    /// and finally at t = time. std::invalid_argument when timestep ≤ 0 (the walk would never
    /// end) or either value is not finite; a time ≤ 0 gives the one point at t = time.
    static void CalculatePathByVelocity(std::vector<Vector3>& points, const Vector3& from, const Vector3& velocity,
                                        float time, float timestep, const Vector3& gravity);
};

}  // namespace lh
