#pragma once
#include <array>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector4.h"

namespace lh {

/// A column-major 4x4 matrix acting on column vectors: p' = M * p. m[col][row].
struct Matrix4x4 {
    std::array<std::array<float, 4>, 4> m{};

    static Matrix4x4 Identity();
    /// Translation * Rotation * Scale.
    static Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);
    static Matrix4x4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ);
    static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float nearZ, float farZ);
    /// A view matrix for a camera at `eye` looking along `rotation`'s forward (+Z).
    static Matrix4x4 View(const Vector3& eye, const Quaternion& rotation);

    float& At(int row, int col) { return m[col][row]; }
    float At(int row, int col) const { return m[col][row]; }

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(const Vector4& v) const;
    Vector3 MultiplyPoint(const Vector3& p) const;  ///< with the perspective divide
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    Vector3 MultiplyVector(const Vector3& v) const;
    Matrix4x4 Inverse() const;
    Matrix4x4 Transposed() const;
    const float* Data() const { return &m[0][0]; }
};

}  // namespace lh
