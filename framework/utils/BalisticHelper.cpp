/*
 * Closed-form motion: CalculatePosition evaluates the formula, CalculateVelocity solves it for the
 * launch velocity, and CalculatePathByVelocity samples it. No state is kept between calls.
 */
#include "framework/utils/BalisticHelper.h"

#include <cmath>
#include <stdexcept>

namespace lh {

Vector3 BalisticHelper::CalculatePosition(const Vector3& from, const Vector3& velocity, float time,
                                          const Vector3& gravity) {
    return from + velocity * time + gravity * (time * time * 0.5f);
}

Vector3 BalisticHelper::CalculateVelocity(const Vector3& from, const Vector3& to, float time, const Vector3& gravity) {
    if (time == 0.0f || !std::isfinite(time))
        throw std::invalid_argument("BalisticHelper::CalculateVelocity: the flight time must be finite and non-zero");
    // Removing gravity's share of the displacement leaves what the velocity alone must cover in
    // `time`.
    return ((to - from) - gravity * (time * time * 0.5f)) / time;
}

void BalisticHelper::CalculatePathByVelocity(std::vector<Vector3>& points, const Vector3& from,
                                             const Vector3& velocity, float time, float timestep,
                                             const Vector3& gravity) {
    // The negated comparison also rejects NaN, and an infinite `time` would keep the loop below
    // from ending.
    if (!(timestep > 0.0f) || !std::isfinite(timestep) || !std::isfinite(time))
        throw std::invalid_argument("BalisticHelper::CalculatePathByVelocity: the time step must be positive and "
                                    "both times finite");
    points.clear();
    // Count steps instead of summing t so rounding cannot add or drop a point.
    for (long i = 0;; ++i) {
        const float t = static_cast<float>(i) * timestep;
        // The strict test leaves the end point to the push after the loop: time 1 with step 0.4
        // gives t = 0, 0.4, 0.8, then 1.
        if (!(t < time)) break;
        points.push_back(CalculatePosition(from, velocity, t, gravity));
    }
    points.push_back(CalculatePosition(from, velocity, time, gravity));
}

}  // namespace lh
