// The cost of one fixed physics step as the building grows: segments of twenty colliders (a wall,
// the sign marker, coins, thorns and coin blocks) under a rising root, the character on its rope
// against the wall with its colliders, and a background trigger with its pieces.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"

using namespace vantrell;

namespace {

constexpr int kBackgroundLayer = 8;

BoxCollider* AddBox(Engine& e, const char* name, const char* tag, Vector3 pos, Vector3 size, bool trigger,
                    Transform* parent) {
    GameObject* o = e.CreateObject(name, parent);
    o->tag = tag;
    o->transform()->SetPosition(pos);
    auto* c = o->AddComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return c;
}

// Builds about `colliders` colliders; returns the building root.
Transform* BuildWorld(Engine& e, int colliders) {
    e.physics().IgnoreLayerCollision(kBackgroundLayer, 0);
    GameObject* link = e.CreateObject("RopeLink");
    link->transform()->SetPosition({0, 1, 0.75f});
    auto* linkBody = link->AddComponent<Rigidbody>();
    linkBody->isKinematic = true;
    GameObject* player = e.CreateObject("Player");
    player->transform()->SetPosition({0, -5, 0.75f});
    auto* body = player->AddComponent<Rigidbody>();
    body->constraints = RigidbodyConstraints::FreezeRotation;
    player->AddComponent<ConstantForce>()->force = {0, 0, 6};
    player->AddComponent<FixedJoint>()->connectedBody = linkBody;
    AddBox(e, "Body", "Player", {0, -5, 0.75f}, {0.5f, 0.8f, 0.5f}, false, player->transform());
    AddBox(e, "Head", "Player", {0, -4.4f, 0.75f}, {0.4f, 0.4f, 0.4f}, false, player->transform());
    AddBox(e, "Extra", "Untagged", {0, -4.6f, 0.75f}, {1, 1, 1}, true, player->transform());

    GameObject* check = e.CreateObject("CheckDestroyBg");
    check->layer = kBackgroundLayer;
    check->AddComponent<Rigidbody>()->isKinematic = true;
    AddBox(e, "CheckDestroyBg", "Untagged", {0, 20, 8}, {40, 2, 4}, true, check->transform())->gameObject()->layer =
        kBackgroundLayer;

    Transform* root = e.CreateObject("Building")->transform();
    int made = 5;
    for (int seg = 0; made < colliders; ++seg) {
        float top = -10.0f * float(seg);
        Transform* segment = e.CreateObject("Road", root)->transform();
        AddBox(e, "Wall", "Building", {0, top - 5, 1.5f}, {8, 10, 1}, false, segment);
        AddBox(e, "sign", "sign", {0, top - 9, -8}, {80, 2, 80}, true, segment);
        made += 2;
        for (int i = 0; i < 18 && made < colliders; ++i, ++made) {
            Vector3 at{float(i % 6) - 2.5f, top - 1.5f - float(i / 6) * 3, 0.6f};
            if (i % 6 == 2)
                AddBox(e, "Gold2", "Gold2", at, {0.8f, 0.8f, 0.8f}, false, segment);
            else if (i % 6 == 4)
                AddBox(e, "Thorn", "Thorn", at, {0.6f, 0.6f, 0.6f}, true, segment);
            else
                AddBox(e, "Gold1", "Gold1", at, {0.4f, 0.4f, 0.4f}, true, segment);
        }
        // A background piece per segment, scrolling past the destroy trigger.
        AddBox(e, "Speed1", "Untagged", {float(seg % 7) * 4 - 12, top, 8}, {3, 3, 1}, true, nullptr)
            ->gameObject()
            ->layer = kBackgroundLayer;
        ++made;
    }
    return root;
}

void BM_PhysicsStep(benchmark::State& state) {
    Engine e;
    const int n = int(state.range(0));
    Transform* root = BuildWorld(e, n);
    for (int i = 0; i < 10; ++i) e.physics().Step();
    float dir = 1;
    for (auto _ : state) {
        // The world mover's rise between steps, back and forth so every step costs the same.
        root->TranslateWorld({0, 0.1f * dir, 0});
        dir = -dir;
        e.physics().Step();
    }
    state.counters["colliders"] = double(e.physics().colliderCount());
    state.SetComplexityN(n);
}
BENCHMARK(BM_PhysicsStep)->Arg(100)->Arg(400)->Arg(1600)->Complexity(benchmark::oNLogN);

}  // namespace
