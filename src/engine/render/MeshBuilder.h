#pragma once
// The geometry of the built-in shapes at unit size, centred on the origin, as the backend
// uploads it: the renderer's size scales it. A capsule's round ends depend on its proportions, so
// it is built for a given height over diameter.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshShape.h"

namespace vantrell {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;  // triangles
};

class MeshBuilder {
public:
    // `heightOverDiameter` is read for capsules only (1 makes a sphere).
    static MeshData Build(MeshShape shape, float heightOverDiameter = 2.0f);

private:
    static MeshData Box();
    static MeshData Cylinder(bool cone);
    static MeshData Quad();
    static MeshData Disc();
    static MeshData Sphere();
    static MeshData Capsule(float heightOverDiameter);
};

}  // namespace vantrell
