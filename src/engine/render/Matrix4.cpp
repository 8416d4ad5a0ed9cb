/*
 * Builds model, view and projection matrices and applies them to points, vectors and each other.
 * Matrices act on column vectors, so the right-hand factor of a product takes effect first and a
 * translation sits in column 3. Apart from Perspective, the builders that fill entries directly
 * rely on a new Matrix4 being the identity and overwrite only what differs.
 */
#include "engine/render/Matrix4.h"

#include <cmath>

namespace vantrell {

Matrix4 Matrix4::Translate(Vector3 t) {
    Matrix4 r;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Matrix4 Matrix4::Rotate(Quaternion q) {
    // The terms below give a pure rotation only for a unit quaternion; any other length would
    // bring in scaling or skew.
    q = q.Normalized();
    float x = q.x, y = q.y, z = q.z, w = q.w;
    Matrix4 r;
    r.at(0, 0) = 1 - 2 * (y * y + z * z);
    r.at(0, 1) = 2 * (x * y - z * w);
    r.at(0, 2) = 2 * (x * z + y * w);
    r.at(1, 0) = 2 * (x * y + z * w);
    r.at(1, 1) = 1 - 2 * (x * x + z * z);
    r.at(1, 2) = 2 * (y * z - x * w);
    r.at(2, 0) = 2 * (x * z - y * w);
    r.at(2, 1) = 2 * (y * z + x * w);
    r.at(2, 2) = 1 - 2 * (x * x + y * y);
    return r;
}

Matrix4 Matrix4::Scale(Vector3 s) {
    Matrix4 r;
    r.at(0, 0) = s.x;
    r.at(1, 1) = s.y;
    r.at(2, 2) = s.z;
    return r;
}

Matrix4 Matrix4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    Matrix4 r = Rotate(q);
    for (int row = 0; row < 3; ++row) {
        // Scaling the rotation's columns equals multiplying by Scale on the right, so the result
        // is Translate * Rotate * Scale without two full products.
        r.at(row, 0) *= s.x;
        r.at(row, 1) *= s.y;
        r.at(row, 2) *= s.z;
    }
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Matrix4 Matrix4::Perspective(float fovDegrees, float aspect, float n, float f) {
    float t = 1.0f / std::tan(fovDegrees * kDeg2Rad * 0.5f);
    Matrix4 r;
    // The identity's 1 at (3, 3) has to go, so that w comes out as view-space z alone.
    r.m.fill(0);
    r.at(0, 0) = t / (aspect > 0 ? aspect : 1);
    r.at(1, 1) = t;
    // After the divide by w, the near plane lands on -1 and the far plane on 1. With n = 1 and f =
    // 3 the two entries are 2 and -3: z = 1 gives (2 - 3) / 1 = -1, and z = 3 gives (6 - 3) / 3 =
    // 1.
    r.at(2, 2) = (f + n) / (f - n);
    r.at(2, 3) = -2 * f * n / (f - n);
    r.at(3, 2) = 1;
    return r;
}

Matrix4 Matrix4::Orthographic(float l, float rt, float b, float t, float n, float f) {
    Matrix4 r;
    r.at(0, 0) = 2 / (rt - l);
    r.at(1, 1) = 2 / (t - b);
    r.at(2, 2) = 2 / (f - n);
    r.at(0, 3) = -(rt + l) / (rt - l);
    r.at(1, 3) = -(t + b) / (t - b);
    r.at(2, 3) = -(f + n) / (f - n);
    return r;
}

Matrix4 Matrix4::View(Vector3 position, Quaternion rotation) {
    // Undoes the eye's placement in reverse order: the world is first shifted to put the eye at
    // the origin, then turned back.
    return Rotate(rotation.Normalized().Inverse()) * Translate(-position);
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

Vector3 Matrix4::MultiplyPoint(Vector3 p) const {
    float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
    float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
    float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
    float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    // A point level with the eye under a perspective matrix has w near 0 and no finite image, so
    // it comes back undivided.
    return std::fabs(w) > 1e-12f ? Vector3{x / w, y / w, z / w} : Vector3{x, y, z};
}

Vector3 Matrix4::MultiplyVector(Vector3 v) const {
    // Column 3 is left out, so a translation does not affect directions.
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z, at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

std::array<float, 9> Matrix4::NormalMatrix() const {
    float a = at(0, 0), b = at(0, 1), c = at(0, 2);
    float d = at(1, 0), e = at(1, 1), f = at(1, 2);
    float g = at(2, 0), h = at(2, 1), i = at(2, 2);
    // These cofactors of the first row serve twice: for the determinant and as part of the result.
    // A scale of (2, 1, 1) has determinant 2 and gives the diagonal (0.5, 1, 1), which keeps
    // normals perpendicular to the stretched surface.
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    if (std::fabs(det) < 1e-12f) return {1, 0, 0, 0, 1, 0, 0, 0, 1};
    float inv = 1.0f / det;
    // The inverse's transpose is the cofactor matrix over the determinant; stored column-major.
    float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
    float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
    // Rows of the cofactor matrix: (A B C), (D E F), (G H I).
    return {A * inv, D * inv, G * inv, B * inv, E * inv, H * inv, C * inv, F * inv, I * inv};
}

}  // namespace vantrell
