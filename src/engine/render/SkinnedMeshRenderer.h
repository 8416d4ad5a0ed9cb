#pragma once
// The character's body. Drawn like a mesh renderer, posed by the Animator on its object or above
// it; the game changes its cloth through material(), its own instance, so no other renderer that
// shares the skin material changes with it.
//
// A jointed body lists its `parts`: each a shape drawn where its bone transform stands, with one
// of the renderer's material slots, so switching this one renderer off hides the whole body and
// a new cloth in slot 0 dresses every part that wears it. With no parts the renderer draws its
// single `shape` from `rootBone`.
#include <vector>

#include "engine/render/MeshShape.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace vantrell {

class SkinnedMeshRenderer final : public Renderer {
public:
    struct Part {
        Ref<Transform> bone;
        MeshShape shape = MeshShape::Box;
        Vector3 size = Vector3::One();
        int materialSlot = 0;
    };

    MeshShape shape = MeshShape::Capsule;
    Vector3 size = Vector3::One();
    // The transform the body is posed from; none means this renderer's own.
    Ref<Transform> rootBone;
    std::vector<Part> parts;

    Kind kind() const override { return Kind::SkinnedMesh; }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<SkinnedMeshRenderer>(*this); }
};

}  // namespace vantrell
