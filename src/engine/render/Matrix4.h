#pragma once
// A 4 x 4 matrix, column-major as GL takes it, for the backend's model, view and projection.
// The world is left-handed (x right, y up, z into the screen); projections map view-space +z
// forward to GL's clip space.
#include <array>

#include "engine/core/Math.h"

namespace vantrell {

struct Matrix4 {
    // m[column * 4 + row]
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4 Identity() { return {}; }
    static Matrix4 Translate(Vector3 t);
    static Matrix4 Rotate(Quaternion q);
    static Matrix4 Scale(Vector3 s);
    static Matrix4 TRS(Vector3 t, Quaternion q, Vector3 s);
    // Vertical field of view in degrees; width over height.
    static Matrix4 Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane);
    static Matrix4 Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    // World to view for an eye at `position` turned by `rotation` (looking along its +z).
    static Matrix4 View(Vector3 position, Quaternion rotation);

    float& at(int row, int column) { return m[std::size_t(column * 4 + row)]; }
    float at(int row, int column) const { return m[std::size_t(column * 4 + row)]; }
    Matrix4 operator*(const Matrix4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    // The inverse transpose of the upper 3 x 3, column-major, for normals; identity when singular.
    std::array<float, 9> NormalMatrix() const;
};

}  // namespace vantrell
