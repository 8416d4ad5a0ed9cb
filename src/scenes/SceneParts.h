#pragma once
// Small helpers the face and the character's rig build their pieces with: a named child at a
// local position, a mesh with one material, a box collider, a one-shot particle burst.
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/MeshShape.h"

namespace vantrell {

class BoxCollider;
class Engine;
class GameObject;
class MeshRenderer;
class ParticleSystem;

namespace scene {

struct Parts {
    Engine& e;

    GameObject* Node(GameObject* parent, std::string name, Vector3 local, const char* tag = nullptr) const;
    MeshRenderer* Mesh(GameObject* o, MeshShape shape, Vector3 size, MaterialPtr material) const;
    BoxCollider* Box(GameObject* o, Vector3 size, bool trigger, Vector3 center = {}) const;
    // A burst of `count` particles when the object is shown, then nothing.
    ParticleSystem* Burst(GameObject* o, int count, MaterialPtr material) const;
};

}  // namespace scene
}  // namespace vantrell
