#include "scenes/Background.h"

#include <algorithm>
#include <array>
#include <string>

#include <fmt/format.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "scenes/WorldPictures.h"
#include "world/CheckBgPos.h"
#include "world/CheckDestroyBg.h"
#include "world/GenerateBg.h"

namespace vantrell {

namespace background {

namespace {

// Where the landscape stands: far behind the building face at the character's height, centred
// between what the menu view and the run view (which looks past the face towards -x) show of it.
constexpr Vector3 kOrigin{-40, 2, 90};
// Strip width, and the depth of each layer behind the root: the sky farthest, the sun before it.
constexpr float kStripWidth = 200;
constexpr std::array<float, 5> kLayerDepth{0, 6, 12, 30, 24};
// The trigger boxes: thin across the strips' travel, wide and deep enough for every layer.
constexpr float kEdgeThickness = 1;
constexpr Vector3 kVolumeSize{kStripWidth + 40, 1, 44};
constexpr float kVolumeDepth = 15;

// The sky's bands, from the morning blue at the top down to the dusk of the falling wind.
constexpr std::array<Color, kSkyPieceCount> kSkyColors{
    Color{0.55f, 0.78f, 0.98f, 1}, Color{0.50f, 0.74f, 0.96f, 1}, Color{0.46f, 0.70f, 0.93f, 1},
    Color{0.52f, 0.66f, 0.88f, 1}, Color{0.60f, 0.62f, 0.84f, 1}, Color{0.70f, 0.60f, 0.78f, 1},
    Color{0.82f, 0.58f, 0.62f, 1}, Color{0.62f, 0.44f, 0.56f, 1}, Color{0.36f, 0.30f, 0.48f, 1},
};
constexpr Color kSmallCloudColor{1, 1, 1, 0.85f};
constexpr Color kBigCloudColor{0.94f, 0.95f, 0.98f, 0.7f};
constexpr Color kMountainColor{0.36f, 0.46f, 0.58f, 1};
constexpr Color kSunColor{1.0f, 0.88f, 0.45f, 1};
constexpr Color kFarColor{0.62f, 0.68f, 0.80f, 0.6f};

// Decor placed across a piece: x, and y as a share of the piece's height below its top.
constexpr std::array<Vector2, 3> kSmallCloudSpots{Vector2{-64, 0.2f}, Vector2{16, 0.55f}, Vector2{68, 0.85f}};
constexpr Vector2 kSmallCloudSize{16, 5};
constexpr std::array<Vector2, 2> kBigCloudSpots{Vector2{-44, 0.3f}, Vector2{52, 0.75f}};
constexpr Vector2 kBigCloudSize{34, 11};
constexpr std::array<Vector2, 3> kPeakSpots{Vector2{-68, 0.25f}, Vector2{8, 0.6f}, Vector2{72, 0.9f}};
constexpr Vector3 kPeakSize{28, 22, 6};
constexpr Vector3 kSunAt{30, -18, -1};
constexpr float kSunDiameter = 10;

// Everything in the landscape is lit by its own colours (no sun shading on a painted distance).
MaterialPtr Flat(std::string name, Color color, TexturePtr picture = nullptr) {
    MaterialPtr m = Material::Create(std::move(name), color, std::move(picture));
    m->unlit = true;
    return m;
}

struct Looks {
    MaterialPtr smallCloud = Flat("BgSmallCloud", kSmallCloudColor, WorldPictures::CloudPuff(3));
    MaterialPtr bigCloud = Flat("BgBigCloud", kBigCloudColor, WorldPictures::CloudPuff(7));
    MaterialPtr mountain = Flat("BgMountain", Color::White(), WorldPictures::Mountain());
    MaterialPtr snow = Flat("BgSnow", kMountainColor, WorldPictures::Mountain());
    MaterialPtr sun = Flat("BgSun", kSunColor);
    MaterialPtr sunGlow = Flat("BgSunGlow", Color{kSunColor.r, kSunColor.g, kSunColor.b, 0.55f}, WorldPictures::Glow());
    MaterialPtr far = Flat("BgFar", kFarColor, WorldPictures::FarHills());
    std::array<MaterialPtr, kSkyPieceCount> sky;
    Looks() {
        // Each band fades into the next, so the sky changes without a seam.
        for (int i = 0; i < kSkyPieceCount; ++i) {
            Color top = kSkyColors[std::size_t(i)];
            Color bottom = kSkyColors[std::size_t(std::min(i + 1, kSkyPieceCount - 1))];
            sky[std::size_t(i)] = Flat(fmt::format("BgSky{}", i + 1), Color::White(), WorldPictures::Sky(top, bottom));
        }
    }
};

void Look(Engine& e, Transform* parent, std::string name, MeshShape shape, Vector3 at, Vector3 size,
          const MaterialPtr& material) {
    GameObject* o = e.CreateObject(std::move(name), parent);
    o->transform()->SetLocalPosition(at);
    auto* r = o->AddComponent<MeshRenderer>();
    r->shape = shape;
    r->size = size;
    r->SetSharedMaterial(material);
}

// A piece hanging from its top edge, with the trigger box at its lower edge.
GameObject* Piece(Engine& e, Transform* layer, std::string name, float top, float height, bool active) {
    GameObject* o = e.CreateObject(std::move(name), layer);
    o->layer = kLayer;
    o->transform()->SetLocalPosition({0, top, 0});
    auto* edge = o->AddComponent<BoxCollider>();
    edge->isTrigger = true;
    edge->center = {0, -height, 0};
    edge->size = {kStripWidth, kEdgeThickness, kEdgeThickness * 2};
    o->SetActive(active);
    return o;
}

template <std::size_t N>
void Scatter(Engine& e, GameObject* piece, float height, const std::array<Vector2, N>& spots, const char* name,
             MeshShape shape, Vector3 size, const MaterialPtr& material) {
    for (const Vector2& s : spots) Look(e, piece->transform(), name, shape, {s.x, -s.y * height, 0}, size, material);
}

GameObject* Volume(Engine& e, Transform* parent, const char* name, float y) {
    GameObject* o = e.CreateObject(name, parent);
    o->layer = kLayer;
    o->transform()->SetLocalPosition({0, y, kVolumeDepth});
    auto* body = o->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    auto* box = o->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = kVolumeSize;
    return o;
}

}  // namespace

float PieceHeight(int layer, float fraction, float stageMetres) {
    float travel = fraction * stageMetres;  // how far the layer rises in one stage
    switch (layer) {
        case 2: return std::max(travel * kMountainShareOfStage, kMinPieceHeight);
        case 4: return kSkyPieceHeight;
        default: return std::max(travel, kMinPieceHeight);
    }
}

float StartReach(float fraction, float metresPerGroup) {
    float stage1 = float(kGroupsPerStage - 2) * metresPerGroup;
    return std::max(fraction * (stage1 + kStageShowsAfter) + 2 * kViewHalfHeight, kMinPieceHeight);
}

}  // namespace background

using namespace background;

GenerateBg* BuildBackground(Engine& e, GameObject* background, float metresPerGroup) {
    GenerateBg* bg = background->GetComponent<GenerateBg>();
    if (!bg) bg = background->AddComponent<GenerateBg>();
    background->transform()->SetPosition(kOrigin);
    // The strips are sized for stages of this many groups.
    bg->everyStageNum = kGroupsPerStage;
    Transform* rootT = background->transform();

    // The pieces and the volumes meet only each other.
    for (int other = 0; other < PhysicsWorld::kLayerCount; ++other)
        if (other != kLayer) e.physics().IgnoreLayerCollision(kLayer, other);

    Looks looks;
    float stageMetres = float(kGroupsPerStage) * metresPerGroup;
    const std::array<float, 5> fractions{bg->speed1_sensity, bg->speed2_sensity, bg->speed3_sensity, bg->speed4_sensity,
                                         bg->speed5_sensity};
    std::array<Transform*, 5> layers{};
    for (int k = 0; k < 5; ++k) {
        GameObject* root = e.CreateObject(fmt::format("Speed{}", k + 1), rootT);
        root->transform()->SetLocalPosition({0, 0, kLayerDepth[std::size_t(k)]});
        layers[std::size_t(k)] = root->transform();
    }
    bg->speed1_trans = layers[0];
    bg->speed2_trans = layers[1];
    bg->speed3_trans = layers[2];
    bg->speed4_trans = layers[3];
    bg->speed5_trans = layers[4];

    // One strip: pieces end to end downward from the top of the view, the first `start` shown,
    // the rest prepared for the stages in order. Returns the prepared ones.
    auto strip = [&](int layer, const char* name, int start, int prepared, auto&& decorate) {
        float fraction = fractions[std::size_t(layer - 1)];
        float h = PieceHeight(layer, fraction, stageMetres);
        float startH = StartReach(fraction, metresPerGroup) / float(start);
        std::vector<Ref<GameObject>> stagePieces;
        float top = kStripTop;
        for (int j = 0; j < start + prepared; ++j) {
            float ph = j < start ? startH : h;
            GameObject* p = Piece(e, layers[std::size_t(layer - 1)], fmt::format("{}_{}", name, j), top, ph, j < start);
            decorate(p, ph, j);
            if (j >= start) stagePieces.push_back(p);
            top -= ph;
        }
        return stagePieces;
    };

    bg->smallCloundList =
        strip(1, "SmallCloud", kSmallCloudStartPieces, kSmallCloudStagePieces, [&](GameObject* p, float h, int) {
            Scatter(e, p, h, kSmallCloudSpots, "Cloud", MeshShape::Quad, {kSmallCloudSize.x, kSmallCloudSize.y, 1},
                    looks.smallCloud);
        });
    bg->bigMountineList =
        strip(2, "Mountain", kMountainStartPieces, kMountainStagePieces, [&](GameObject* p, float h, int) {
            Scatter(e, p, h, kPeakSpots, "Peak", MeshShape::Cone, kPeakSize, looks.mountain);
            // A lower shoulder beside each peak, a shade bluer with the distance, makes a range.
            for (Transform* peak : p->transform()->children())
                Look(e, peak, "Snow", MeshShape::Cone, {kPeakSize.x * 0.45f, -kPeakSize.y * 0.2f, 2},
                     {kPeakSize.x * 0.8f, kPeakSize.y * 0.6f, kPeakSize.z}, looks.snow);
            // Where the next mountain hangs.
            e.CreateObject("sign", p->transform())->transform()->SetLocalPosition({0, -h, 0});
        });
    bg->bigCloudList =
        strip(3, "BigCloud", kBigCloudStartPieces, kBigCloudStagePieces, [&](GameObject* p, float h, int) {
            Scatter(e, p, h, kBigCloudSpots, "Cloud", MeshShape::Quad, {kBigCloudSize.x, kBigCloudSize.y, 1},
                    looks.bigCloud);
        });
    bg->bigBgList = strip(5, "BigBg", kFarStartPieces, kFarStagePieces, [&](GameObject* p, float h, int j) {
        if (j == 0) {
            p->name = "Sun";
            Look(e, p->transform(), "SunDisc", MeshShape::Disc, kSunAt, {kSunDiameter, kSunDiameter, 1}, looks.sun);
            Look(e, p->transform(), "SunGlow", MeshShape::Quad, kSunAt + Vector3{0, 0, 0.5f},
                 {kSunDiameter * 3, kSunDiameter * 3, 1}, looks.sunGlow);
        } else {
            Look(e, p->transform(), "Far", MeshShape::Quad, {0, -h * 0.5f, 0}, {kStripWidth, h * 0.6f, 1}, looks.far);
        }
    });

    // The sky: every band is there from the start.
    for (int i = 0; i < kSkyPieceCount; ++i) {
        float h = i + 1 == kSkyPieceCount ? kLastSkyPieceHeight : kSkyPieceHeight;
        GameObject* p = Piece(e, layers[3], fmt::format("sky_{}", i + 1), kStripTop - float(i) * kSkyPieceHeight, h, true);
        Look(e, p->transform(), "Band", MeshShape::Quad, {0, -h * 0.5f, 0}, {kStripWidth, h, 1}, looks.sky[std::size_t(i)]);
    }

    Volume(e, rootT, "CheckDestroyBg", kDestroyY)->AddComponent<CheckDestroyBg>();
    Volume(e, rootT, "CheckBgPos", kWeatherY)->AddComponent<CheckBgPos>();
    return bg;
}

}  // namespace vantrell
