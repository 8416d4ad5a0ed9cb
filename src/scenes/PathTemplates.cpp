// The building face's templates. Everything the path generator, the segments and the
// combinations expect of the scene is set here; see PathTemplates.h for the geometry.
//
// Settled here:
// - The wall collider tagged "Building" is on the segment's root object, the one the generator
//   puts the RoadItem on, so a wall touch (and the magnet) finds the touched segment.
// - All six tools appear in play: entries 1 to 5 of obstacle_list are boost, shield, magnet,
//   bounce and bomb, as the tool table lists them (with the looks of every pickup); the portal
//   door is fixed in combination template 6. "Tool_portal_exit"
//   triggers cross combination template 5, so a portal ride (50 units a second for 3 s, about 15
//   segments) that passes one ends at the exit, and one that meets none ends by time. Both
//   templates are drawn from group 16 on, so portals belong to the later part of a run.
// - Gold2 blocks stand on the face 1 unit deep with their centre 0.5 out of it; the character's
//   Gold2 check point is its centre. A block carried up into a character that hangs against the
//   wall is level with or behind the check point and breaks at once with the push-back; a
//   character swinging into a block's front kicks off it as off the wall, and the block pays out
//   once it has risen 1.4 units above the check point.
#include "scenes/PathTemplates.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Engine.h"
#include "scenes/EffectMotion.h"
#include "scenes/FacadeTheme.h"
#include "scenes/SceneParts.h"
#include "scenes/ToolTable.h"
#include "scenes/WorldPictures.h"
#include "world/GeneratePath.h"
#include "world/ToolCombineItem.h"

namespace vantrell {

using namespace pathscene;

namespace {

// Looks shared by every template of one build.
struct FaceLooks {
    MaterialPtr thorn = Material::Create("thorn", Color{0.82f, 0.84f, 0.9f}, WorldPictures::Steel());
    MaterialPtr thornBase = Material::Create("thornBase", Color{0.22f, 0.22f, 0.26f});
    MaterialPtr coin = Material::Create("coin", Color::White(), WorldPictures::CoinFace());
    MaterialPtr coinRim = Material::Create("coinRim", Color{0.95f, 0.68f, 0.12f});
    MaterialPtr gold2 = Material::Create("gold2", Color::White(), WorldPictures::Crate());
    MaterialPtr gem = Material::Create("gem", Color{0.40f, 0.95f, 1.0f});
    MaterialPtr window = Material::Create("window", Color{0.22f, 0.30f, 0.40f});
    MaterialPtr ledge = Material::Create("ledge", Color{0.58f, 0.56f, 0.52f});
    MaterialPtr exitDoor = Material::Create("portalExit", Color{0.55f, 0.35f, 1.0f, 0.35f});
    MaterialPtr portal = Material::Create("portal", Color::White(), WorldPictures::Portal());
    MaterialPtr wall = Material::Create("wall", kOwnWallColors[0]);
    MaterialPtr trim = Material::Create("trim", kOwnWallColors[1]);
    // Each tool's collect bursts, its medallion and the glow around it, in its colour.
    std::array<MaterialPtr, tools::kTools.size()> burst;
    std::array<MaterialPtr, tools::kTools.size()> token;
    std::array<MaterialPtr, tools::kTools.size()> glow;
    FaceLooks() {
        TexturePtr tokenPicture = WorldPictures::Token(), glowPicture = WorldPictures::Glow();
        for (std::size_t i = 0; i < tools::kTools.size(); ++i) {
            const tools::Tool& tool = tools::kTools[i];
            burst[i] = Material::Create(std::string(tool.name), tool.color);
            token[i] = Material::Create("token" + std::to_string(i), tool.color, tokenPicture);
            token[i]->unlit = true;
            Color g = tool.color;
            g.a = 0.75f;
            glow[i] = Material::Create("glow" + std::to_string(i), g, glowPicture);
            glow[i]->unlit = true;
        }
        portal->unlit = true;
    }
};

// A tool's badge on the open-air side of its look, so each pickup shows what it does.
constexpr Vector2 kBadgeSize{0.44f, 0.44f};

void Badge(scene::Parts& p, GameObject* look, std::string_view icon, float front) {
    auto* badge = p.Node(look, "Badge", {0, 0, -front})->AddComponent<SpriteRenderer>();
    badge->sprite = std::string(icon);
    badge->size = kBadgeSize;
}

// A piece standing on the face at (x, y) of a combination, `depth` of its own units deep.
Vector3 OnFace(float x, float y, float depth) { return {x, y, kFaceLocalZ - depth / 2}; }

GameObject* Thorn(scene::Parts& p, const FaceLooks& looks, GameObject* parent, float x, float y) {
    GameObject* t = p.Node(parent, "Thorn", OnFace(x, y, kThornSize.z), "Thorn");
    // A narrow steel blade, sharper than its box is wide.
    MeshRenderer* blade = p.Mesh(t, MeshShape::Cone, {kThornSize.x * 0.7f, kThornSize.y, kThornSize.z * 0.7f}, looks.thorn);
    p.Box(t, kThornSize, true);
    // Child 0 (its only child) is what shows when a heart breaks the thorn.
    GameObject* broken = p.Node(t, "ThornBreak", {});
    p.Burst(broken, 12, looks.thorn);
    broken->SetActive(false);
    // A bolted foot and two shorter blades beside the main one, inside its box: parts of its look.
    blade->AddPart(MeshShape::Cylinder, {0, -kThornSize.y / 2, 0}, Quaternion::Identity(),
                   {kThornSize.x * 1.1f, kThornSize.y * 0.12f, kThornSize.z * 1.1f}, looks.thornBase);
    for (float side : {-1.0f, 1.0f})
        blade->AddPart(MeshShape::Cone, {side * kThornSize.x * 0.3f, -kThornSize.y * 0.2f, -kThornSize.z * 0.12f},
                       Quaternion::Identity(), {kThornSize.x * 0.34f, kThornSize.y * 0.65f, kThornSize.z * 0.34f},
                       looks.thorn);
    return t;
}

GameObject* Coin(scene::Parts& p, const FaceLooks& looks, GameObject* parent, float x, float y) {
    GameObject* c = p.Node(parent, "Gold1", OnFace(x, y, kCoinSize.z), "Gold1");
    MeshRenderer* face = p.Mesh(c, MeshShape::Disc, {kCoinSize.x, kCoinSize.y, 0.08f}, looks.coin);
    p.Box(c, kCoinSize, true);
    // The coin's thickness: a rim, and the face again on the back, so it reads as it spins.
    face->AddPart(MeshShape::Cylinder, {0, 0, 0.035f}, Quaternion::Euler(90, 0, 0),
                  {kCoinSize.x * 0.97f, 0.07f, kCoinSize.y * 0.97f}, looks.coinRim);
    face->AddPart(MeshShape::Disc, {0, 0, 0.07f}, Quaternion::Euler(0, 180, 0), {kCoinSize.x, kCoinSize.y, 0.08f},
                  looks.coin);
    return c;
}

GameObject* Gold2(scene::Parts& p, const FaceLooks& looks, GameObject* parent, float x, float y) {
    GameObject* b = p.Node(parent, "Gold2", OnFace(x, y, kGold2Size.z), "Gold2");
    p.Mesh(b, MeshShape::Box, kGold2Size, looks.gold2);
    p.Box(b, kGold2Size, false);  // solid: the character pushes against it
    // Child 0 is the reward, shown and left behind when the block breaks.
    GameObject* reward = p.Node(b, "Reward", {});
    p.Mesh(reward, MeshShape::Cone, {0.4f, 0.22f, 0.4f}, looks.gem)
        ->AddPart(MeshShape::Cone, {0, -0.2f, 0}, Quaternion::Euler(180, 0, 0), {0.4f, 0.18f, 0.4f}, looks.gem);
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
    constexpr std::size_t kPortal = tools::IndexOf("Tool_portal");
    static_assert(kPortal < tools::kTools.size() && !tools::kTools[kPortal].Listed());
    const std::string tag(tools::kTools[kPortal].tag);
    GameObject* d = p.Node(parent, tag, OnFace(x, y, kPickupSize.z), tag.c_str());
    p.Mesh(d, MeshShape::Disc, kPortalDoorSize, looks.portal);
    p.Mesh(p.Node(d, "Glow", {0, 0, 0.05f}), MeshShape::Quad, {kPortalDoorSize.x * 1.8f, kPortalDoorSize.y * 1.6f, 1},
           looks.glow[kPortal]);
    Badge(p, d, tools::kTools[kPortal].badge, 0.06f);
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

// A pickup of the obstacle list standing in a tool slot, laid out as its tool table entry says:
// its look among its children, inactive effects filling the rest.
GameObject* Pickup(scene::Parts& p, const FaceLooks& looks, std::size_t entry) {
    const tools::Tool& tool = tools::kTools[entry];
    std::string tag(tool.tag);
    GameObject* root = p.e.CreateTemplate(tag);
    root->tag = tag;
    p.Box(root, kPickupSize, true);
    for (int i = 0; i < tool.children; ++i) {
        if (i == tool.look) {
            // A glowing medallion of its tool's colour with the tool's badge on it.
            GameObject* look = p.Node(root, "Look", {});
            p.Mesh(look, MeshShape::Disc, {0.62f, 0.62f, 1}, looks.token[entry]);
            p.Mesh(p.Node(look, "Glow", {0, 0, 0.04f}), MeshShape::Quad, {1.25f, 1.25f, 1}, looks.glow[entry]);
            Badge(p, look, tool.badge, 0.02f);
        } else {
            GameObject* fx = p.Node(root, "CollectEffect" + std::to_string(i), {});
            p.Burst(fx, 10, looks.burst[entry]);
            fx->SetActive(false);
        }
    }
    return root;
}

// The generator's odds pick from exactly the tools that lead the table.
static_assert(tools::kListedTools == std::size_t(GeneratePath::kObstacleCount),
              "the tool table's pickups and the path generator's obstacle list have the same entries");

std::vector<GameObject*> BuildPickups(scene::Parts& p, const FaceLooks& looks) {
    std::vector<GameObject*> out;
    for (std::size_t entry = 0; entry < tools::kListedTools; ++entry) out.push_back(Pickup(p, looks, entry));
    return out;
}

// The details' looks, one list a role, one entry a theme (the templates' own look first).
enum FacadeRole { kFrameRole, kSillRole, kMetalRole, kRoleCount };

struct FacadeLooks {
    std::vector<MaterialPtr> faces;
    std::vector<std::vector<MaterialPtr>> roles{kRoleCount};
    MaterialPtr glass = Material::Create("glass", Color::White(), WorldPictures::Glass(false));
    MaterialPtr glassLit = Material::Create("glassLit", Color::White(), WorldPictures::Glass(true));
};

// One theme's surfaces: its wall and trim tile the segment's face in 2 m squares.
void AddTheme(FacadeLooks& f, int theme, const MaterialPtr& wall, const MaterialPtr& trim) {
    // Whole tiles down a segment, so the pattern runs on unbroken from one segment to the next.
    const Vector2 tiles{std::max(1.0f, std::round(kSegmentWidth / 2)), std::max(1.0f, std::round(kSegmentHeight / 2))};
    for (const MaterialPtr& m : {wall, trim}) {
        m->mainTexture = WorldPictures::Facade(theme, m == trim);
        m->mainTextureScale = tiles;
        f.faces.push_back(m);
    }
    const auto& c = kFacadeDetailColors[std::size_t(theme)];
    f.roles[kFrameRole].push_back(Material::Create("frame" + std::to_string(theme), c[0]));
    f.roles[kSillRole].push_back(Material::Create("sill" + std::to_string(theme), c[1], WorldPictures::Facade(theme, true)));
    f.roles[kMetalRole].push_back(Material::Create("metal" + std::to_string(theme), c[2]));
}

// The details are parts of the segment's own mesh (or of a fitting's), not objects: a segment
// is laid, risen with the building and dropped again all through a run.
struct FacadeBuilder {
    scene::Parts& p;
    const FacadeLooks& f;
    GameObject* road;
    MeshRenderer* wall;  // the segment's own mesh
    FacadeTheme* theme;
    float face = -kSegmentDepth / 2;

    // A detail at `at` of the segment, drawn with the wall or with the fitting `on` (a child of
    // the segment, unturned, which the detail is placed relative to).
    void Detail(MeshShape shape, Vector3 at, Vector3 size, FacadeRole role, GameObject* on = nullptr) {
        MeshRenderer* m = on ? on->GetComponent<MeshRenderer>() : wall;
        Vector3 local = on ? at - on->transform()->localPosition() : at;
        int part = m->AddPart(shape, local, Quaternion::Identity(), size, f.roles[role][0]);
        theme->parts.push_back({m, part, role});
    }
    // A block standing `out` from the face, its back on the face.
    void Block(float x, float y, Vector3 size, FacadeRole role, GameObject* on = nullptr) {
        Detail(MeshShape::Box, {x, y, face - size.z / 2}, size, role, on);
    }
    // A pane framed on four sides, with a sill below and a lintel above.
    void Window(float x, float y, Vector2 size, bool sill = true) {
        constexpr float kFrame = 0.1f, kOut = 0.1f;
        int pane = wall->AddPart(MeshShape::Quad, {x, y, face - 0.02f}, Quaternion::Identity(), {size.x, size.y, 1}, f.glass);
        theme->panes.push_back({wall, pane});
        float hx = size.x / 2 + kFrame / 2, hy = size.y / 2 + kFrame / 2;
        Block(x - hx, y, {kFrame, size.y + 2 * kFrame, kOut}, kFrameRole);  // left
        Block(x + hx, y, {kFrame, size.y + 2 * kFrame, kOut}, kFrameRole);  // right
        Block(x, y + hy, {size.x, kFrame, kOut}, kFrameRole);               // top
        Block(x, y - hy, {size.x, kFrame, kOut}, kFrameRole);               // bottom
        if (!sill) return;
        Block(x, y - hy - 0.1f, {size.x + 0.5f, 0.12f, 0.3f}, kSillRole);    // sill
        Block(x, y + hy + 0.12f, {size.x + 0.3f, 0.16f, 0.16f}, kSillRole);  // lintel
    }
    // The down pipe on every segment at the same place, so it runs unbroken down the face.
    void Pipe() {
        float x = kSegmentWidth / 2 - 0.35f;
        Detail(MeshShape::Cylinder, {x, 0, face - 0.16f}, {0.16f, kSegmentHeight, 0.16f}, kMetalRole);
        Block(x, 0, {0.26f, 0.08f, 0.22f}, kMetalRole);  // its bracket
    }
    // A fitting shown on some segments only: an object of its own, as it is shown or hidden.
    GameObject* Variant(const char* name, float x, float y, Vector3 size, FacadeRole role) {
        GameObject* o = p.Node(road, name, {x, y, face - size.z / 2});
        MeshRenderer* m = p.Mesh(o, MeshShape::Box, size, f.roles[role][0]);
        theme->parts.push_back({m, -1, role});
        theme->variants.emplace_back(o);
        return o;
    }
};

GameObject* RoadTemplate(scene::Parts& p, const FaceLooks& looks, const FacadeLooks& facade, int index) {
    GameObject* road = p.e.CreateTemplate("Road" + std::to_string(index));
    road->tag = "Building";
    auto* mesh = p.Mesh(road, MeshShape::Box, {kSegmentWidth, kSegmentHeight, kSegmentDepth}, looks.wall);
    // The last template is modelled the other way round; the themes give it their pair swapped.
    bool last = index == kRoadTemplateCount - 1;
    mesh->SetSharedMaterials(last ? std::vector<MaterialPtr>{looks.trim, looks.wall}
                                  : std::vector<MaterialPtr>{looks.wall, looks.trim});
    p.Box(road, {kSegmentWidth, kSegmentHeight, kSegmentDepth}, false);
    auto* theme = road->AddComponent<FacadeTheme>();
    theme->faces.assign(facade.faces.begin(), facade.faces.end());
    for (const auto& byTheme : facade.roles) theme->looks.emplace_back(byTheme.begin(), byTheme.end());
    theme->litPane = facade.glassLit;
    FacadeBuilder b{p, facade, road, mesh, theme};
    const float W = kSegmentWidth, H = kSegmentHeight;
    switch (index) {
        case 0:  // a window at each side, a fitting under one of them
            for (float x : {-0.325f * W, 0.325f * W}) b.Window(x, 0.1f, {1.4f, 1.3f});
            b.Variant("AirCon", 0.325f * W + 1.1f, -0.35f, {0.6f, 0.45f, 0.45f}, kMetalRole);
            b.Variant("Planter", -0.325f * W, -0.62f, {1.5f, 0.2f, 0.3f}, kFrameRole);
            break;
        case 1:  // a ledge across the slab, small windows above it, a vent
            b.Block(0, -H / 2 + 0.2f, {W, 0.25f, 0.3f}, kSillRole);   // the ledge
            b.Block(0, -H / 2 + 0.04f, {W, 0.08f, 0.2f}, kSillRole);  // its lip
            for (float x : {-0.325f * W, 0.325f * W}) b.Window(x, 0.3f, {0.9f, 0.8f});
            b.Variant("Vent", 0, 0.3f, {0.6f, 0.6f, 0.1f}, kMetalRole);
            break;
        default:  // a wide window band with mullions
            b.Window(0, 0.1f, {6.5f, 1.0f}, false);
            for (float x : {-1.95f, -0.65f, 0.65f, 1.95f}) b.Block(x, 0.1f, {0.08f, 1.0f, 0.08f}, kFrameRole);  // mullions
            b.Block(0, 0.1f - 0.62f, {6.9f, 0.14f, 0.3f}, kSillRole);  // the band's sill
            b.Block(0, 0.1f + 0.62f, {6.9f, 0.18f, 0.2f}, kSillRole);  // and head
            if (GameObject* rail = b.Variant("Rail", 0, -0.62f + 0.0f, {6.6f, 0.06f, 0.45f}, kMetalRole))
                for (float x : {-3.2f, -1.6f, 0.0f, 1.6f, 3.2f})
                    b.Block(x, -0.8f, {0.05f, 0.35f, 0.05f}, kMetalRole, rail);  // its posts
            break;
    }
    b.Pipe();
    // Where the next segment's root goes; its trigger is sized by the segment component.
    GameObject* sign = p.Node(road, "sign", {0, -kSegmentHeight, 0});
    p.Box(sign, Vector3::One(), true);
    return road;
}

GameObject* CloudMask(scene::Parts& p, const MaterialPtr& mat) {
    GameObject* mask = p.e.CreateTemplate("CloudMask");
    // The generator hangs the mask at (-3.5, 4.5, 5.8) of the new segment's sign, turned half
    // round and widened 1.2 times; the cloud band itself is placed so that it lies across the
    // seam, half a segment above that sign, just in front of the face: two layers of heaped
    // cloud, the nearer one wider and shifted, so the band has depth.
    const float width = (kSegmentWidth + 2) / 1.2f;
    const Vector3 at{-3.5f / 1.2f, kSegmentHeight / 2 - 4.5f, 5.8f + kSegmentDepth / 2 + 0.5f};
    p.Mesh(p.Node(mask, "Cloud", at), MeshShape::Quad, {width, 3.6f, 1}, mat);
    p.Mesh(p.Node(mask, "CloudNear", at + Vector3{0.6f, -0.4f, 0.7f}), MeshShape::Quad, {width * 1.25f, 3.0f, 1}, mat);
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

    FacadeLooks facade;
    AddTheme(facade, 0, looks.wall, looks.trim);
    for (int t = 0; t < kThemeCount; ++t) {
        MaterialPtr wall = Material::Create("theme" + std::to_string(t + 1) + "wall", kThemeColors[std::size_t(t)][0]);
        MaterialPtr trim = Material::Create("theme" + std::to_string(t + 1) + "trim", kThemeColors[std::size_t(t)][1]);
        AddTheme(facade, t + 1, wall, trim);
        path->roadMatList.push_back(wall);
        path->roadMatList.push_back(trim);
    }
    for (int i = 0; i < kRoadTemplateCount; ++i) path->flatRoad_1.emplace_back(RoadTemplate(p, looks, facade, i));
    for (GameObject* pickup : BuildPickups(p, looks)) path->obstacle_list.emplace_back(pickup);
    for (GameObject* combination : BuildCombinations(p, looks)) path->toolCombineList.emplace_back(combination);

    path->cloundMaskMat = Material::Create("cloudMask", kCloudMaskColors[0], WorldPictures::CloudBand());
    path->cloundMaskMat->unlit = true;
    path->cloundMask = CloudMask(p, path->cloundMaskMat);
    path->cloundMaskColor.assign(kCloudMaskColors.begin(), kCloudMaskColors.end());

    path->pathManagerAllTrans = root;
    GameObject* first = e.CreateObject("FirstRoadAttach", root);
    first->transform()->SetLocalPosition({0, kFirstSegmentHeight, wallZ + kSegmentDepth / 2});
    path->currentPosBaseTrans = first->transform();

    // The bomb's blast: a flash that swells and fades, fire and smoke thrown out, the blades'
    // shards among them.
    GameObject* crash = e.CreateTemplate("CrashBurst");
    p.Burst(crash, 24, looks.thorn);
    GameObject* flash = p.Node(crash, "Flash", {0, 0, kFaceLocalZ - 0.6f});
    MaterialPtr flashLook = Material::Create("blastFlash", Color{1.0f, 0.7f, 0.25f, 0.95f}, WorldPictures::Glow());
    flashLook->unlit = true;
    p.Mesh(flash, MeshShape::Quad, {2.2f, 2.2f, 1}, flashLook);
    auto* swell = flash->AddComponent<EffectMotion>();
    swell->once = true, swell->period = 0.45f, swell->scaleFrom = 0.4f, swell->scaleTo = 2.2f;
    swell->alphaFrom = 1, swell->alphaTo = 0;
    MaterialPtr fire = Material::Create("blastFire", Color{1.0f, 0.6f, 0.15f, 1});
    ParticleSystem* flames = p.Burst(p.Node(crash, "Fire", {0, 0, kFaceLocalZ - 0.5f}), 30, fire);
    flames->startSize = 0.28f, flames->startSpeed = 5.0f, flames->shapeAngle = 90;
    ParticleSystem* smoke = p.Burst(p.Node(crash, "Smoke", {0, 0, kFaceLocalZ - 0.4f}), 16,
                                    Material::Create("blastSmoke", Color{0.35f, 0.33f, 0.32f, 0.8f}));
    smoke->startSize = 0.5f, smoke->startSpeed = 2.0f, smoke->startLifetime = 1.0f, smoke->gravityModifier = -0.2f;
    path->effect_crash_prefab = crash;
}

GameObject* BuildCoinEffect(Engine& e) {
    scene::Parts p{e};
    GameObject* fx = e.CreateTemplate("CoinEffect");
    p.Mesh(fx, MeshShape::Disc, {0.6f, 0.6f, 0.05f}, Material::Create("coinEffect", Color::White(), WorldPictures::CoinFace()));
    // A burst of sparkles where the coin was taken.
    ParticleSystem* sparkle = p.Burst(p.Node(fx, "Sparkle", {0, 0, -0.1f}), 10,
                                      Material::Create("coinSparkle", Color{1.0f, 0.95f, 0.55f, 1}));
    sparkle->startSize = 0.14f, sparkle->startSpeed = 2.5f, sparkle->shapeAngle = 180, sparkle->gravityModifier = 0;
    sparkle->startLifetime = 0.4f;
    return fx;
}

GameObject* BuildGold2BreakEffect(Engine& e) {
    scene::Parts p{e};
    GameObject* fx = e.CreateTemplate("Gold2Break");
    p.Burst(fx, 16, Material::Create("gold2Break", Color{0.95f, 0.65f, 0.15f}));
    return fx;
}

}  // namespace vantrell
