// The building face's templates. Everything the path generator, the segments and the
// combinations expect of the scene is set here; see PathTemplates.h for the geometry.
//
// Settled here:
// - The wall collider tagged "Building" is on the segment's root object, the one the generator
//   puts the RoadItem on, so a wall touch (and the magnet) finds the touched segment.
// - All six tools appear in play: entries 1 to 5 of obstacle_list are boost, shield, magnet,
//   bounce and bomb; the portal door is fixed in combination template 6. "Tool_portal_exit"
//   triggers cross combination template 5, so a portal ride (50 units a second for 3 s, about 15
//   segments) that passes one ends at the exit, and one that meets none ends by time. Both
//   templates are drawn from group 16 on, so portals belong to the later part of a run.
// - Gold2 blocks stand on the face 1 unit deep with their centre 0.5 out of it; the character's
//   Gold2 check point is its centre. A block carried up into a character that hangs against the
//   wall is level with or behind the check point and breaks at once with the push-back; a
//   character swinging into a block's front kicks off it as off the wall, and the block pays out
//   once it has risen 1.4 units above the check point.
#include "scenes/PathTemplates.h"

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Engine.h"
#include "scenes/SceneParts.h"
#include "scenes/UiSprites.h"
#include "world/GeneratePath.h"
#include "world/ToolCombineItem.h"

namespace vantrell {

using namespace pathscene;

namespace {

// Looks shared by every template of one build.
struct FaceLooks {
    MaterialPtr thorn = Material::Create("thorn", Color{0.25f, 0.25f, 0.28f});
    MaterialPtr coin = Material::Create("coin", Color{1.0f, 0.82f, 0.15f});
    MaterialPtr gold2 = Material::Create("gold2", Color{0.85f, 0.55f, 0.10f});
    MaterialPtr gem = Material::Create("gem", Color{0.40f, 0.95f, 1.0f});
    MaterialPtr window = Material::Create("window", Color{0.22f, 0.30f, 0.40f});
    MaterialPtr ledge = Material::Create("ledge", Color{0.58f, 0.56f, 0.52f});
    MaterialPtr exitDoor = Material::Create("portalExit", Color{0.55f, 0.35f, 1.0f, 0.35f});
    MaterialPtr portal = Material::Create("portal", Color{0.55f, 0.35f, 1.0f});
    MaterialPtr wall = Material::Create("wall", kOwnWallColors[0]);
    MaterialPtr trim = Material::Create("trim", kOwnWallColors[1]);
    std::array<MaterialPtr, 6> pickup{
        Material::Create("heart", Color{0.95f, 0.20f, 0.30f}), Material::Create("boost", Color{1.0f, 0.55f, 0.10f}),
        Material::Create("shield", Color{0.30f, 0.60f, 1.0f}), Material::Create("magnet", Color{0.85f, 0.15f, 0.15f}),
        Material::Create("bounce", Color{0.35f, 0.90f, 0.35f}), Material::Create("bomb", Color{0.12f, 0.12f, 0.12f})};
};

// A tool's badge on the open-air side of its look, so each pickup shows what it does.
constexpr Vector2 kBadgeSize{0.62f, 0.62f};

void Badge(scene::Parts& p, GameObject* look, std::string_view icon, float front) {
    auto* badge = p.Node(look, "Badge", {0, 0, -front})->AddComponent<SpriteRenderer>();
    badge->sprite = std::string(icon);
    badge->size = kBadgeSize;
}

// A piece standing on the face at (x, y) of a combination, `depth` of its own units deep.
Vector3 OnFace(float x, float y, float depth) { return {x, y, kFaceLocalZ - depth / 2}; }

GameObject* Thorn(scene::Parts& p, const FaceLooks& looks, GameObject* parent, float x, float y) {
    GameObject* t = p.Node(parent, "Thorn", OnFace(x, y, kThornSize.z), "Thorn");
    p.Mesh(t, MeshShape::Cone, kThornSize, looks.thorn);
    p.Box(t, kThornSize, true);
    // Child 0 is what shows when a heart breaks the thorn.
    GameObject* broken = p.Node(t, "ThornBreak", {});
    p.Burst(broken, 12, looks.thorn);
    broken->SetActive(false);
    return t;
}

GameObject* Coin(scene::Parts& p, const FaceLooks& looks, GameObject* parent, float x, float y) {
    GameObject* c = p.Node(parent, "Gold1", OnFace(x, y, kCoinSize.z), "Gold1");
    p.Mesh(c, MeshShape::Disc, {kCoinSize.x, kCoinSize.y, 0.08f}, looks.coin);
    p.Box(c, kCoinSize, true);
    return c;
}

GameObject* Gold2(scene::Parts& p, const FaceLooks& looks, GameObject* parent, float x, float y) {
    GameObject* b = p.Node(parent, "Gold2", OnFace(x, y, kGold2Size.z), "Gold2");
    p.Mesh(b, MeshShape::Box, kGold2Size, looks.gold2);
    p.Box(b, kGold2Size, false);  // solid: the character pushes against it
    // Child 0 is the reward, shown and left behind when the block breaks.
    GameObject* reward = p.Node(b, "Reward", {});
    p.Mesh(reward, MeshShape::Sphere, {0.35f, 0.35f, 0.35f}, looks.gem);
    reward->SetActive(false);
    return b;
}

// Child 0 of every combination: where its pickup goes.
GameObject* Slot(scene::Parts& p, GameObject* parent, float x, float y) {
    return p.Node(parent, "ToolSlot", OnFace(x, y, kPickupSize.z));
}

struct Combination {
    GameObject* root;
    ToolCombineItem* item;
};

Combination NewCombination(scene::Parts& p, int index, float slotX, float slotY) {
    GameObject* root = p.e.CreateTemplate("Combine" + std::to_string(index));
    auto* item = root->AddComponent<ToolCombineItem>();
    item->groupIndex = index;
    Slot(p, root, slotX, slotY);
    return {root, item};
}

void Hazard(Combination& c, GameObject* thorn) { c.item->deathList.emplace_back(thorn->transform()); }
void Spinner(Combination& c, GameObject* coin) { c.item->gold1List.emplace_back(coin->transform()); }

// The portal door: it stays in the world when entered.
GameObject* PortalDoor(scene::Parts& p, const FaceLooks& looks, GameObject* parent, float x, float y) {
    GameObject* d = p.Node(parent, "Tool_portal", OnFace(x, y, kPickupSize.z), "Tool_portal");
    p.Mesh(d, MeshShape::Disc, kPortalDoorSize, looks.portal);
    Badge(p, d, kPortalIconName, 0.06f);
    p.Box(d, kPickupSize, true);
    return d;
}

// A band across the whole segment width that a portal ride leaves through.
GameObject* PortalExit(scene::Parts& p, const FaceLooks& looks, GameObject* parent, float y) {
    constexpr Vector3 kSize{kSegmentWidth / kCombinationScale, 0.4f, 6.0f};
    GameObject* x = p.Node(parent, "Tool_portal_exit", OnFace(0, y, kSize.z), "Tool_portal_exit");
    p.Mesh(x, MeshShape::Box, {kSize.x, 0.05f, 0.6f}, looks.exitDoor);
    p.Box(x, kSize, true);
    return x;
}

std::vector<GameObject*> BuildCombinations(scene::Parts& p, const FaceLooks& looks) {
    // Rows, places across, the slot and where a hazard (deathList) may stand: see PathTemplates.h.
    // Thorns that are no hazard stand still.
    constexpr float r = kRowY, f = kFlankX;
    std::vector<GameObject*> out;
    {  // 0: two coins in a row with a thorn at their left, a coin and a thorn at the flanks below
        Combination c = NewCombination(p, 0, 0, kSlotY);
        Hazard(c, Thorn(p, looks, c.root, -f, r));
        Spinner(c, Coin(p, looks, c.root, 0, r));
        Spinner(c, Coin(p, looks, c.root, f, r));
        Spinner(c, Coin(p, looks, c.root, -f, -r));
        Thorn(p, looks, c.root, f, -r);
        out.push_back(c.root);
    }
    {  // 1: a thorn in the line over the pickup, coins to its right
        Combination c = NewCombination(p, 1, 0, kSlotY);
        Hazard(c, Thorn(p, looks, c.root, 0, r));
        Spinner(c, Coin(p, looks, c.root, f, r));
        Thorn(p, looks, c.root, -f, -r);
        Spinner(c, Coin(p, looks, c.root, f, -r));
        out.push_back(c.root);
    }
    {  // 2: a Gold2 block in the line between flank coins, thorns below them
        Combination c = NewCombination(p, 2, 0, kSlotY);
        Gold2(p, looks, c.root, 0, kSegmentLocalHalfHeight - kGold2Size.y / 2 - 0.03f);
        Spinner(c, Coin(p, looks, c.root, -f, r));
        Spinner(c, Coin(p, looks, c.root, f, r));
        Hazard(c, Thorn(p, looks, c.root, -f, -r));
        Thorn(p, looks, c.root, f, -r);
        out.push_back(c.root);
    }
    {  // 3: a row of three coins over two thorns either side of the pickup
        Combination c = NewCombination(p, 3, 0, kSlotY);
        for (float x : {-f, 0.0f, f}) Spinner(c, Coin(p, looks, c.root, x, r));
        Hazard(c, Thorn(p, looks, c.root, -f, -r));
        Hazard(c, Thorn(p, looks, c.root, kSecondHazardX, -r));
        out.push_back(c.root);
    }
    {  // 4: the line left to the pickup: a thorn and coins at the flanks
        Combination c = NewCombination(p, 4, 0, kSlotY);
        Hazard(c, Thorn(p, looks, c.root, -f, r));
        Spinner(c, Coin(p, looks, c.root, f, r));
        Spinner(c, Coin(p, looks, c.root, -f, -r));
        Spinner(c, Coin(p, looks, c.root, f, -r));
        out.push_back(c.root);
    }
    {  // 5: a gate of thorns with a portal exit across it between the rows
        Combination c = NewCombination(p, 5, 0, kSlotY);
        Hazard(c, Thorn(p, looks, c.root, -f, r));
        Hazard(c, Thorn(p, looks, c.root, kSecondHazardX, -r));
        Spinner(c, Coin(p, looks, c.root, 0, r));
        Thorn(p, looks, c.root, f, r);
        PortalExit(p, looks, c.root, 0);
        Thorn(p, looks, c.root, -f, -r);
        out.push_back(c.root);
    }
    {  // 6: the portal door, fixed in this template, in the upper row of the line
        Combination c = NewCombination(p, 6, 0, kSlotY);
        PortalDoor(p, looks, c.root, 0, kSegmentLocalHalfHeight - kPortalDoorSize.y / 2 - 0.03f);
        Hazard(c, Thorn(p, looks, c.root, -f, r));
        Spinner(c, Coin(p, looks, c.root, f, r));
        Spinner(c, Coin(p, looks, c.root, -f, -r));
        Thorn(p, looks, c.root, f, -r);
        out.push_back(c.root);
    }
    {  // 7: the column: child 1 is a piece (a thorn and a coin right of the flank) that the
       // component repeats four times below itself, kColumnSpacing apart, on the middle of every
       // other segment; child 2 holds this segment's own pieces, so that they too sit a level
       // deeper. Its pickup waits in the upper row, clear of the column's thorn.
        Combination c = NewCombination(p, 7, 0, r);
        GameObject* piece = p.Node(c.root, "ColumnPiece", {});
        Hazard(c, Thorn(p, looks, piece, kColumnThornX, 0));
        Spinner(c, Coin(p, looks, piece, kColumnCoinX, 0));
        GameObject* flanks = p.Node(c.root, "Flanks", {});
        Spinner(c, Coin(p, looks, flanks, -f, -r));
        Thorn(p, looks, flanks, f, -r);
        out.push_back(c.root);
    }
    return out;
}

// A pickup standing in a tool slot; `looks` is child `lookIndex`, inactive effects fill the rest.
GameObject* Pickup(scene::Parts& p, const FaceLooks& looks, int entry, int childCount, int lookIndex) {
    std::string tag(kObstacleTags[std::size_t(entry)]);
    GameObject* root = p.e.CreateTemplate(tag);
    root->tag = tag;
    p.Box(root, kPickupSize, true);
    for (int i = 0; i < childCount; ++i) {
        if (i == lookIndex) {
            GameObject* look = p.Node(root, "Look", {});
            p.Mesh(look, entry == 0 ? MeshShape::Sphere : MeshShape::Box, {0.5f, 0.5f, 0.5f},
                   looks.pickup[std::size_t(entry)]);
            if (entry > 0) Badge(p, look, kPickupIconNames[std::size_t(entry - 1)], 0.26f);
        } else {
            GameObject* fx = p.Node(root, "CollectEffect" + std::to_string(i), {});
            p.Burst(fx, 10, looks.pickup[std::size_t(entry)]);
            fx->SetActive(false);
        }
    }
    return root;
}

std::vector<GameObject*> BuildPickups(scene::Parts& p, const FaceLooks& looks) {
    return {
        // The heart shows child 0 when taken, so its look is child 1.
        Pickup(p, looks, 0, 2, 1),
        // Boost, shield and magnet show child 1 when taken.
        Pickup(p, looks, 1, 2, 0),
        Pickup(p, looks, 2, 2, 0),
        Pickup(p, looks, 3, 2, 0),
        // Bounce is destroyed when taken.
        Pickup(p, looks, 4, 1, 0),
        // The bomb shows children 0, 1 and 3 (its shards) and keeps child 2, its look.
        Pickup(p, looks, 5, 4, 2),
    };
}

GameObject* RoadTemplate(scene::Parts& p, const FaceLooks& looks, int index) {
    GameObject* road = p.e.CreateTemplate("Road" + std::to_string(index));
    road->tag = "Building";
    auto* mesh = p.Mesh(road, MeshShape::Box, {kSegmentWidth, kSegmentHeight, kSegmentDepth}, looks.wall);
    // The last template is modelled the other way round; the themes give it their pair swapped.
    bool last = index == kRoadTemplateCount - 1;
    mesh->SetSharedMaterials(last ? std::vector<MaterialPtr>{looks.trim, looks.wall}
                                  : std::vector<MaterialPtr>{looks.wall, looks.trim});
    p.Box(road, {kSegmentWidth, kSegmentHeight, kSegmentDepth}, false);
    float face = -kSegmentDepth / 2;
    switch (index) {
        case 0:  // a window at each side
            for (float x : {-2.6f, 2.6f})
                p.Mesh(p.Node(road, "Window", {x, 0.1f, face - 0.01f}), MeshShape::Quad, {1.4f, 1.3f, 1}, looks.window);
            break;
        case 1:  // a ledge across the slab
            p.Mesh(p.Node(road, "Ledge", {0, -kSegmentHeight / 2 + 0.2f, face - 0.15f}), MeshShape::Box, {kSegmentWidth, 0.25f, 0.3f},
                   looks.ledge);
            break;
        default:  // a wide window band
            p.Mesh(p.Node(road, "WindowBand", {0, 0.1f, face - 0.01f}), MeshShape::Quad, {6.5f, 1.0f, 1},
                   looks.window);
            break;
    }
    // Where the next segment's root goes; its trigger is sized by the segment component.
    GameObject* sign = p.Node(road, "sign", {0, -kSegmentHeight, 0});
    p.Box(sign, Vector3::One(), true);
    return road;
}

GameObject* CloudMask(scene::Parts& p, const MaterialPtr& mat) {
    GameObject* mask = p.e.CreateTemplate("CloudMask");
    // The generator hangs the mask at (-3.5, 4.5, 5.8) of the new segment's sign, turned half
    // round and widened 1.2 times; the cloud band itself is placed so that it lies across the
    // seam, half a segment above that sign, just in front of the face.
    GameObject* band =
        p.Node(mask, "Cloud", {-3.5f / 1.2f, kSegmentHeight / 2 - 4.5f, 5.8f + kSegmentDepth / 2 + 0.5f});
    p.Mesh(band, MeshShape::Box, {(kSegmentWidth + 2) / 1.2f, 2.2f, 0.4f}, mat);
    return mask;
}

}  // namespace

void BuildPathTemplates(Engine& e, GameObject* pathGenerator, Transform* root, float wallZ) {
    scene::Parts p{e};
    FaceLooks looks;
    auto* path = pathGenerator->GetComponent<GeneratePath>();
    if (!path) path = pathGenerator->AddComponent<GeneratePath>();

    // The generator rides with the building, so its first child (where the portal's exit doors
    // are put) rises with the world.
    pathGenerator->transform()->SetParent(root, false);
    e.CreateObject("ToolDoors", pathGenerator->transform());

    for (int i = 0; i < kRoadTemplateCount; ++i) path->flatRoad_1.emplace_back(RoadTemplate(p, looks, i));
    for (GameObject* pickup : BuildPickups(p, looks)) path->obstacle_list.emplace_back(pickup);
    for (GameObject* combination : BuildCombinations(p, looks)) path->toolCombineList.emplace_back(combination);

    for (int t = 0; t < kThemeCount; ++t) {
        path->roadMatList.push_back(Material::Create("theme" + std::to_string(t + 1) + "wall", kThemeColors[std::size_t(t)][0]));
        path->roadMatList.push_back(Material::Create("theme" + std::to_string(t + 1) + "trim", kThemeColors[std::size_t(t)][1]));
    }
    path->cloundMaskMat = Material::Create("cloudMask", kCloudMaskColors[0]);
    path->cloundMask = CloudMask(p, path->cloundMaskMat);
    path->cloundMaskColor.assign(kCloudMaskColors.begin(), kCloudMaskColors.end());

    path->pathManagerAllTrans = root;
    GameObject* first = e.CreateObject("FirstRoadAttach", root);
    first->transform()->SetLocalPosition({0, kFirstSegmentHeight, wallZ + kSegmentDepth / 2});
    path->currentPosBaseTrans = first->transform();

    GameObject* crash = e.CreateTemplate("CrashBurst");
    p.Burst(crash, 24, looks.thorn);
    path->effect_crash_prefab = crash;
}

GameObject* BuildCoinEffect(Engine& e) {
    scene::Parts p{e};
    GameObject* fx = e.CreateTemplate("CoinEffect");
    p.Mesh(fx, MeshShape::Disc, {0.6f, 0.6f, 0.05f}, Material::Create("coinEffect", Color{1.0f, 0.85f, 0.2f}));
    return fx;
}

GameObject* BuildGold2BreakEffect(Engine& e) {
    scene::Parts p{e};
    GameObject* fx = e.CreateTemplate("Gold2Break");
    p.Burst(fx, 16, Material::Create("gold2Break", Color{0.95f, 0.65f, 0.15f}));
    return fx;
}

}  // namespace vantrell
