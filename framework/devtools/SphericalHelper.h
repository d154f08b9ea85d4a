#pragma once
// Great-circle paths and distances between points on a sphere centred at the world origin,
// for the curved debug arrows.
#include <vector>

#include "engine/core/Vector3.h"

namespace lh {

class Transform;

class SphericalHelper {
public:
    /// CalculatePath with radius = the larger of the two points' distances from the origin.
    static std::vector<Vector3> CalculatePath(const Vector3& point1, const Vector3& point2, float resolution);
    /// Points along the arc from point1 to point2, spaced about `resolution` world units apart
    /// along the arc: count = ceil(arc / resolution) pieces, count + 1 points from point1 to
    /// point2 (directions interpolated by angle, lengths linearly). Equal points (or a zero
    /// radius) give the single point point1; a resolution that is not positive logs an error
    /// and gives point1 alone.
    static std::vector<Vector3> CalculatePath(const Vector3& point1, const Vector3& point2, float radius,
                                              float resolution);
    static std::vector<Vector3> CalculatePath(const Transform& point1, const Transform& point2,
                                              float resolution);
    static std::vector<Vector3> CalculatePath(const Transform& point1, const Transform& point2, float radius,
                                              float resolution);
    /// Arc length acos(dot(point1, point2) / radius²) × radius (the cosine clamped to [-1, 1];
    /// 0 for a zero radius).
    static float CalculateDistanceBetweenPointsOnSphere(const Vector3& point1, const Vector3& point2,
                                                        float radius);
    /// The same with radius = the larger of the two points' distances from the origin.
    static float CalculateDistanceBetweenPointsOnSphere(const Vector3& point1, const Vector3& point2);
    static float CalculateDistanceBetweenPointsOnSphere(const Transform& point1, const Transform& point2,
                                                        float radius);
    static float CalculateDistanceBetweenPointsOnSphere(const Transform& point1, const Transform& point2);
};

}  // namespace lh
