#pragma once
// A plain mesh: a built-in shape of a given size, drawn with its material slots.
#include "engine/render/MeshShape.h"
#include "engine/render/Renderer.h"

namespace vantrell {

class MeshRenderer final : public Renderer {
public:
    MeshShape shape = MeshShape::Box;
    Vector3 size = Vector3::One();

    Kind kind() const override { return Kind::Mesh; }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<MeshRenderer>(*this); }
};

}  // namespace vantrell
