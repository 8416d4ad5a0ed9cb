/*
 * Maps each mesh shape to a fixed lowercase word held in static storage; a value outside the
 * enumerators gives "?", so the result is never null.
 */
#include "engine/render/MeshShape.h"

namespace vantrell {

const char* MeshShapeName(MeshShape shape) {
    switch (shape) {
        case MeshShape::Box: return "box";
        case MeshShape::Cylinder: return "cylinder";
        case MeshShape::Cone: return "cone";
        case MeshShape::Quad: return "quad";
        case MeshShape::Sphere: return "sphere";
        case MeshShape::Disc: return "disc";
        case MeshShape::Capsule: return "capsule";
    }
    return "?";
}

}  // namespace vantrell
