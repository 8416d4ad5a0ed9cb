// Settled here:
// - Every coin effect rises and shrinks away (CoinAni on the player's coin template).
// - The burst of a breaking Gold2 block and two of the bomb's shards pop up spinning
//   (ExploreAni, each with its own body).
// - The reward a Gold2 block leaves behind shakes a moment after it shows (ShakeAni).
// - Each tool and heart pickup's look carries its idle animation and flies to the HUD when taken
//   (ToolAni): hearts beat, tools wobble. A beating heart is scaled (3, 2, 2) at rest, so its mesh
//   is made that much smaller.
// - The portal's exit door is a ring of light left behind where the ride ended.
// - The rope clone hangs at the character's hands, hidden, and is flung out from the wall when
//   the character dies.
// - The camera follow measures the character (player2) against a point out in the open air
//   behind the run camera (player1), so the run camera backs off some half as far as the
//   character swings out: the swing stays in view and the character stays large enough to read.
#include "scenes/ToolEffects.h"

#include <algorithm>
#include <string>

#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RopeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Engine.h"
#include "player/CameraController.h"
#include "player/CoinAni.h"
#include "player/ExploreAni.h"
#include "player/PlayerController1.h"
#include "player/RopeClone_Control.h"
#include "player/ShakeAni.h"
#include "player/ToolAni.h"
#include "scenes/MainSceneValues.h"
#include "scenes/MainWorld.h"
#include "scenes/SceneParts.h"
#include "scenes/ToolTable.h"
#include "world/GeneratePath.h"

namespace vantrell {

using namespace mainscene;

namespace {

// The beating heart's rest scale; its mesh is divided by it.
constexpr Vector3 kHeartRestScale{3, 2, 2};
constexpr float kHeartLookSize = 0.5f;
// How far out from the character, on the open-air side, the camera follow's reference stands.
constexpr float kFollowReferenceDistance = 16.0f;
// The rope clone: a loose end of this length below the hands, flung with this body.
constexpr float kRopeCloneLength = 3.0f;
constexpr float kRopeCloneMass = 2.0f;
constexpr Vector3 kExitDoorSize{1.0f, 1.4f, 0.05f};
constexpr Color kExitDoorColor{0.70f, 0.50f, 1.0f, 0.55f};

// A piece that pops up spinning when it is shown.
void MakeExplodingPiece(GameObject* piece) {
    if (!piece->GetComponent<Rigidbody>()) piece->AddComponent<Rigidbody>();
    piece->AddComponent<ExploreAni>();
}

void AddPickupLooks(GameObject* pickup, const tools::Tool& tool) {
    const bool heart = tool.lookAni == ToolAniType::HeartAni;
    for (Transform* child : pickup->transform()->children()) {
        GameObject* look = child->gameObject();
        if (look->name != "Look") continue;
        look->AddComponent<ToolAni>()->anitype = tool.lookAni;
        if (heart) {
            look->transform()->SetLocalScale(kHeartRestScale);
            auto unscale = [](Vector3 v) {
                return Vector3{v.x / kHeartRestScale.x, v.y / kHeartRestScale.y, v.z / kHeartRestScale.z};
            };
            if (auto* mesh = look->GetComponent<MeshRenderer>()) {
                float ratio = kHeartLookSize / std::max(mesh->size.x, 1e-3f);
                mesh->size = unscale(mesh->size * ratio);
            }
            // The medallion's glow and badge keep their shape inside the beat's rest scale.
            for (Transform* part : look->transform()->children()) {
                part->SetLocalPosition(unscale(part->localPosition()));
                if (auto* m = part->gameObject()->GetComponent<MeshRenderer>()) m->size = unscale(m->size);
                if (auto* s = part->gameObject()->GetComponent<SpriteRenderer>())
                    s->size = {s->size.x / kHeartRestScale.x, s->size.y / kHeartRestScale.y};
            }
        }
    }
}

// Every Gold2 block of a combination template: its reward shakes once it shows.
void AddRewardShakes(Transform* t) {
    if (t->gameObject()->tag == "Gold2" && t->childCount() > 0) {
        GameObject* reward = t->GetChild(0)->gameObject();
        if (!reward->GetComponent<ShakeAni>()) reward->AddComponent<ShakeAni>();
    }
    for (Transform* child : t->children()) AddRewardShakes(child);
}

GameObject* BuildExitDoor(scene::Parts& p) {
    GameObject* door = p.e.CreateTemplate("ToolDoorDown");
    p.Mesh(door, MeshShape::Disc, kExitDoorSize, Material::Create("exitDoor", kExitDoorColor));
    GameObject* sparks = p.Node(door, "Sparks", {});
    p.Burst(sparks, 20, Material::Create("exitDoorSparks", kExitDoorColor));
    return door;
}

void BuildRopeClone(scene::Parts& p, const MainWorld& world) {
    Vector3 hands = kPlayerStart + kRopeHandOffset;
    GameObject* clone = p.Node(nullptr, "RopeClone", {});
    clone->transform()->SetPosition(hands);
    auto* ctl = clone->AddComponent<RopeClone_Control>();

    // The loose end turns its own forward away from the wall, so the fling of (0, 0, 10) throws
    // it out into the open air.
    GameObject* end = p.Node(clone, "RopeCloneEnd", {0, -kRopeCloneLength, 0});
    end->transform()->SetLocalEulerAngles({0, 180, 0});
    auto* body = end->AddComponent<Rigidbody>();
    body->useGravity = false;
    body->mass = kRopeCloneMass;
    ctl->effect_rigi = body;

    auto* rope = clone->AddComponent<RopeRenderer>();
    rope->width = kRopeWidth;
    rope->textureTiling = kRopeTextureTiling;
    rope->points = {clone->transform(), end->transform()};
    rope->SetSharedMaterial(world.ropeMaterial);
    rope->SetEnabled(false);
    ctl->clone_rope_render = rope;
}

void WireCameraFollow(scene::Parts& p, const MainWorld& world) {
    auto* follow = world.ciniCamera1 ? world.ciniCamera1->GetComponent<CameraController>() : nullptr;
    if (!follow) return;
    GameObject* reference = p.Node(nullptr, "CameraFollowReference", {});
    reference->transform()->SetPosition({kPlayerStart.x, kPlayerStart.y, kPlayerStart.z - kFollowReferenceDistance});
    follow->player1 = reference->transform();
    follow->player2 = world.player->transform();
}

}  // namespace

void BuildToolEffects(MainWorld& world) {
    scene::Parts p{world.engine};
    auto* player = world.player ? world.player->GetComponent<PlayerController1>() : nullptr;
    if (player) {
        if (GameObject* coin = player->coinAniPrefab.get()) coin->AddComponent<CoinAni>();
        if (GameObject* burst = player->exploreGold2Effect.get()) MakeExplodingPiece(burst);
        player->toolDoorDownPrefab = BuildExitDoor(p);
    }
    if (auto* path = world.pathGenerator ? world.pathGenerator->GetComponent<GeneratePath>() : nullptr) {
        for (auto& ref : path->obstacle_list) {
            GameObject* pickup = ref.get();
            const tools::Tool* tool = pickup ? tools::Find(pickup->tag) : nullptr;
            if (!tool) continue;
            AddPickupLooks(pickup, *tool);
            // The bomb's two spinning shards and its pickup sound fill the three effect channels,
            // so none cuts another off.
            for (int i = 0; i < tool->shards; ++i)
                if (Transform* shard = pickup->transform()->GetChild(i)) MakeExplodingPiece(shard->gameObject());
        }
        for (auto& ref : path->toolCombineList)
            if (GameObject* combination = ref.get()) AddRewardShakes(combination->transform());
    }
    BuildRopeClone(p, world);
    if (world.player) WireCameraFollow(p, world);
}

}  // namespace vantrell
