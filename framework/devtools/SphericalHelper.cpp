/*
 * Measures and samples arcs between two points on a sphere around the origin. The Transform
 * overloads pass on their positions and the ones without a radius use LargerRadius, so the calls
 * end in the two Vector3 versions with an explicit radius. The path version asks the distance
 * version for the arc, cuts it into equal pieces and interpolates the points; no state is kept.
 */
#include "framework/devtools/SphericalHelper.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"

namespace lh {

namespace {
float LargerRadius(const Vector3& a, const Vector3& b) { return std::max(a.Magnitude(), b.Magnitude()); }
}  // namespace

float SphericalHelper::CalculateDistanceBetweenPointsOnSphere(const Vector3& point1, const Vector3& point2,
                                                              float radius) {
    // A zero radius would divide by zero in the cosine below.
    if (radius == 0.0f) return 0.0f;
    // Rounding can push the quotient just past 1, where acos gives NaN. For (2, 0, 0) and (0, 2,
    // 0) with radius 2 the cosine is 0, the angle 1.571 and the arc 3.142.
    float c = std::clamp(Vector3::Dot(point1, point2) / (radius * radius), -1.0f, 1.0f);
    return std::acos(c) * radius;
}

float SphericalHelper::CalculateDistanceBetweenPointsOnSphere(const Vector3& point1, const Vector3& point2) {
    return CalculateDistanceBetweenPointsOnSphere(point1, point2, LargerRadius(point1, point2));
}

float SphericalHelper::CalculateDistanceBetweenPointsOnSphere(const Transform& point1,
                                                              const Transform& point2, float radius) {
    return CalculateDistanceBetweenPointsOnSphere(point1.Position(), point2.Position(), radius);
}

float SphericalHelper::CalculateDistanceBetweenPointsOnSphere(const Transform& point1,
                                                              const Transform& point2) {
    return CalculateDistanceBetweenPointsOnSphere(point1.Position(), point2.Position());
}

std::vector<Vector3> SphericalHelper::CalculatePath(const Vector3& point1, const Vector3& point2,
                                                    float resolution) {
    return CalculatePath(point1, point2, LargerRadius(point1, point2), resolution);
}

std::vector<Vector3> SphericalHelper::CalculatePath(const Vector3& point1, const Vector3& point2,
                                                    float radius, float resolution) {
    // The negated test also catches NaN, which a plain "resolution <= 0" would let through.
    if (!(resolution > 0.0f)) {
        Log::Error("SphericalHelper.CalculatePath: resolution must be positive, not " +
                   std::to_string(resolution));
        return {point1};
    }
    float arc = CalculateDistanceBetweenPointsOnSphere(point1, point2, radius);
    // Rounding up keeps the step at or below resolution: an arc of 3.142 at 0.5 gives 7 pieces of
    // about 0.449, so 8 points.
    int count = static_cast<int>(std::ceil(arc / resolution));
    // No arc (equal points) would divide 0 by 0 below: the path is the point itself.
    if (!(arc > 0.0f) || count < 1) return {point1};
    std::vector<Vector3> path;
    path.reserve(static_cast<size_t>(count) + 1);
    for (int i = 0; i <= count; ++i) {
        float t = (arc / static_cast<float>(count) * static_cast<float>(i)) / arc;
        // The last point is copied, so the path ends exactly on point2 whatever rounding does to
        // t.
        path.push_back(i == count ? point2 : Vector3::Slerp(point1, point2, t));
    }
    return path;
}

std::vector<Vector3> SphericalHelper::CalculatePath(const Transform& point1, const Transform& point2,
                                                    float resolution) {
    return CalculatePath(point1.Position(), point2.Position(), resolution);
}

std::vector<Vector3> SphericalHelper::CalculatePath(const Transform& point1, const Transform& point2,
                                                    float radius, float resolution) {
    return CalculatePath(point1.Position(), point2.Position(), radius, resolution);
}

}  // namespace lh
