#pragma once
// The shapes the scenes build their looks from; a backend makes the geometry.
#include "engine/core/Math.h"

namespace vantrell {

enum class MeshShape {
    Box,       // size = edge lengths
    Cylinder,  // size.x, size.z = diameters, size.y = height; axis along local up
    Cone,      // as the cylinder, apex up
    Quad,      // size.x by size.y in the local x-y plane, facing -z
    Sphere,    // size = diameters
    Disc,      // size.x, size.y = diameters in the local x-y plane
    Capsule,   // as the cylinder, with round ends
};

const char* MeshShapeName(MeshShape shape);

}  // namespace vantrell
