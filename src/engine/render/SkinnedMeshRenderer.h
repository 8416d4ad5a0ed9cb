#pragma once
// The character's body. Drawn like a mesh renderer, posed by the Animator on its object or above
// it; the game changes its cloth through material(), its own instance, so no other renderer that
// shares the skin material changes with it.
#include "engine/render/MeshShape.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace vantrell {

class SkinnedMeshRenderer final : public Renderer {
public:
    MeshShape shape = MeshShape::Capsule;
    Vector3 size = Vector3::One();
    // The transform the body is posed from; none means this renderer's own.
    Ref<Transform> rootBone;

    Kind kind() const override { return Kind::SkinnedMesh; }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<SkinnedMeshRenderer>(*this); }
};

}  // namespace vantrell
