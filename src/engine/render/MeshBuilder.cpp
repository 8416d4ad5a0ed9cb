#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace vantrell {

namespace {

constexpr int kRound = 24;  // segments around a cylinder, cone, disc or sphere

void AddQuad(MeshData& d, Vector3 a, Vector3 b, Vector3 c, Vector3 e, Vector3 n) {
    auto base = std::uint16_t(d.vertices.size());
    d.vertices.push_back({a, n, {0, 0}});
    d.vertices.push_back({b, n, {1, 0}});
    d.vertices.push_back({c, n, {1, 1}});
    d.vertices.push_back({e, n, {0, 1}});
    for (int i : {0, 1, 2, 0, 2, 3}) d.indices.push_back(std::uint16_t(base + i));
}

// A cap of the round shapes: a fan around the axis at height y, facing up or down.
void AddCap(MeshData& d, float y, float radius, bool up) {
    auto centre = std::uint16_t(d.vertices.size());
    Vector3 n{0, up ? 1.0f : -1.0f, 0};
    d.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    for (int i = 0; i <= kRound; ++i) {
        float a = 2 * kPi * float(i) / kRound;
        float c = std::cos(a), s = std::sin(a);
        d.vertices.push_back({{c * radius, y, s * radius}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s}});
    }
    for (int i = 0; i < kRound; ++i) {
        d.indices.push_back(centre);
        d.indices.push_back(std::uint16_t(centre + 1 + i));
        d.indices.push_back(std::uint16_t(centre + 2 + i));
    }
}

// Rings of a sphere of radius r from latitude lat0 to lat1 (radians, -pi/2 south to pi/2
// north), its centre lifted by yOffset; v runs from v0 to v1.
void AddSphereBand(MeshData& d, float r, float lat0, float lat1, int rings, float yOffset, float v0, float v1) {
    auto base = std::uint16_t(d.vertices.size());
    for (int j = 0; j <= rings; ++j) {
        float t = float(j) / float(rings);
        float lat = lat0 + (lat1 - lat0) * t;
        for (int i = 0; i <= kRound; ++i) {
            float lon = 2 * kPi * float(i) / kRound;
            Vector3 n{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
            d.vertices.push_back({{n.x * r, n.y * r + yOffset, n.z * r}, n, {float(i) / kRound, v0 + (v1 - v0) * t}});
        }
    }
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < kRound; ++i) {
            auto a = std::uint16_t(base + j * (kRound + 1) + i);
            auto b = std::uint16_t(a + kRound + 1);
            for (std::uint16_t k : {a, b, std::uint16_t(a + 1), std::uint16_t(a + 1), b, std::uint16_t(b + 1)})
                d.indices.push_back(k);
        }
}

}  // namespace

MeshData MeshBuilder::Build(MeshShape shape, float heightOverDiameter) {
    switch (shape) {
        case MeshShape::Box: return Box();
        case MeshShape::Cylinder: return Cylinder(false);
        case MeshShape::Cone: return Cylinder(true);
        case MeshShape::Quad: return Quad();
        case MeshShape::Sphere: return Sphere();
        case MeshShape::Disc: return Disc();
        case MeshShape::Capsule: return Capsule(heightOverDiameter);
    }
    return Box();
}

MeshData MeshBuilder::Box() {
    MeshData d;
    const float h = 0.5f;
    AddQuad(d, {-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {0, 0, -1});  // front, facing the camera
    AddQuad(d, {h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, {0, 0, 1});
    AddQuad(d, {-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-1, 0, 0});
    AddQuad(d, {h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}, {1, 0, 0});
    AddQuad(d, {-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}, {0, 1, 0});
    AddQuad(d, {-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, {0, -1, 0});
    return d;
}

MeshData MeshBuilder::Cylinder(bool cone) {
    MeshData d;
    const float r = 0.5f, h = 0.5f;
    // The side: a ring at the bottom and one at the top (a point for the cone's apex).
    auto base = std::uint16_t(d.vertices.size());
    // The cone's side normal leans up by the slope of radius over height.
    float ny = cone ? r / 1.0f : 0.0f;
    for (int i = 0; i <= kRound; ++i) {
        float a = 2 * kPi * float(i) / kRound;
        float c = std::cos(a), s = std::sin(a);
        Vector3 n = Vector3{c, ny, s}.Normalized();
        float u = float(i) / kRound;
        d.vertices.push_back({{c * r, -h, s * r}, n, {u, 0}});
        float top = cone ? 0.0f : r;
        d.vertices.push_back({{c * top, h, s * top}, n, {u, 1}});
    }
    for (int i = 0; i < kRound; ++i) {
        auto a = std::uint16_t(base + 2 * i);
        for (int k : {0, 2, 1, 1, 2, 3}) d.indices.push_back(std::uint16_t(a + k));
    }
    AddCap(d, -h, r, false);
    if (!cone) AddCap(d, h, r, true);
    return d;
}

MeshData MeshBuilder::Quad() {
    MeshData d;
    AddQuad(d, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
    return d;
}

MeshData MeshBuilder::Disc() {
    MeshData d;
    Vector3 n{0, 0, -1};
    d.vertices.push_back({{0, 0, 0}, n, {0.5f, 0.5f}});
    for (int i = 0; i <= kRound; ++i) {
        float a = 2 * kPi * float(i) / kRound;
        float c = std::cos(a), s = std::sin(a);
        d.vertices.push_back({{0.5f * c, 0.5f * s, 0}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s}});
    }
    for (int i = 0; i < kRound; ++i) {
        d.indices.push_back(0);
        d.indices.push_back(std::uint16_t(1 + i));
        d.indices.push_back(std::uint16_t(2 + i));
    }
    return d;
}

MeshData MeshBuilder::Sphere() {
    MeshData d;
    AddSphereBand(d, 0.5f, -kPi / 2, kPi / 2, kRound / 2, 0, 0, 1);
    return d;
}

MeshData MeshBuilder::Capsule(float heightOverDiameter) {
    // In unit height: the ends are half-spheres of radius 0.5 / ratio (in units of the height),
    // then stretched by the renderer's size so the x-z diameter comes back to 1.
    float ratio = std::max(heightOverDiameter, 1.0f);
    float rY = 0.5f / ratio;       // end radius along y, in unit height
    float straight = 0.5f - rY;    // half the length of the straight part
    MeshData d;
    // Built round with radius 0.5 around y, then squashed along y to keep the ends round once
    // the size stretches the capsule to its ratio.
    float squash = rY / 0.5f;
    auto first = d.vertices.size();
    AddSphereBand(d, 0.5f, -kPi / 2, 0, kRound / 4, 0, 0, 0.25f);
    for (auto i = first; i < d.vertices.size(); ++i) d.vertices[i].position.y = d.vertices[i].position.y * squash - straight;
    first = d.vertices.size();
    AddSphereBand(d, 0.5f, 0, kPi / 2, kRound / 4, 0, 0.75f, 1);
    for (auto i = first; i < d.vertices.size(); ++i) d.vertices[i].position.y = d.vertices[i].position.y * squash + straight;
    // The straight side between the two ends.
    auto base = std::uint16_t(d.vertices.size());
    for (int i = 0; i <= kRound; ++i) {
        float a = 2 * kPi * float(i) / kRound;
        Vector3 n{std::cos(a), 0, std::sin(a)};
        d.vertices.push_back({{n.x * 0.5f, -straight, n.z * 0.5f}, n, {float(i) / kRound, 0.25f}});
        d.vertices.push_back({{n.x * 0.5f, straight, n.z * 0.5f}, n, {float(i) / kRound, 0.75f}});
    }
    for (int i = 0; i < kRound; ++i) {
        auto a = std::uint16_t(base + 2 * i);
        for (int k : {0, 2, 1, 1, 2, 3}) d.indices.push_back(std::uint16_t(a + k));
    }
    return d;
}

}  // namespace vantrell
