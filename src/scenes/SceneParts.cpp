/*
 * Assembles world objects piece by piece: Node creates and places an object, and the other helpers
 * each add one component to an object the caller already has. Each returns what it made, so the
 * caller can go on setting it up; the only thing held between calls is the engine reference.
 */
#include "scenes/SceneParts.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Engine.h"

namespace vantrell::scene {

GameObject* Parts::Node(GameObject* parent, std::string name, Vector3 local, const char* tag) const {
    // A null parent makes a root object, whose local position is then its world position.
    GameObject* o = e.CreateObject(std::move(name), parent ? parent->transform() : nullptr);
    o->transform()->SetLocalPosition(local);
    if (tag) o->tag = tag;
    return o;
}

MeshRenderer* Parts::Mesh(GameObject* o, MeshShape shape, Vector3 size, MaterialPtr material) const {
    auto* m = o->AddComponent<MeshRenderer>();
    m->shape = shape;
    m->size = size;
    m->SetSharedMaterial(std::move(material));
    return m;
}

BoxCollider* Parts::Box(GameObject* o, Vector3 size, bool trigger, Vector3 center) const {
    auto* b = o->AddComponent<BoxCollider>();
    b->size = size;
    b->center = center;
    b->isTrigger = trigger;
    return b;
}

ParticleSystem* Parts::Burst(GameObject* o, int count, MaterialPtr material) const {
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->playOnAwake = true;
    ps->duration = 0.5f;
    // With no steady rate and no loop, the one burst at time 0 is all that comes out. Its
    // particles live 0.6 s, so they outlast the 0.5 s duration slightly.
    ps->rateOverTime = 0;
    ps->bursts = {{0.0f, count}};
    ps->startLifetime = 0.6f;
    ps->startSpeed = 3.0f;
    ps->startSize = 0.12f;
    ps->shapeAngle = 60.0f;
    ps->gravityModifier = 0.5f;
    ps->simulationSpace = ParticleSystem::SimulationSpace::World;
    ps->material = std::move(material);
    return ps;
}

}  // namespace vantrell::scene
