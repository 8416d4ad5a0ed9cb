#pragma once
// Every value the main scene sets: where things stand, how big they are, how they look, and
// the names and tags the components look for. The builders read them from here only, so the
// scene can be tuned in one place.
//
// Axes: +y is up, the building face lies on the +z side of the character, and the run camera
// looks at the character from the open air (lower z).
#include <array>
#include <string_view>

#include "engine/core/Math.h"

namespace vantrell::mainscene {

// ---------------------------------------------------------------- names and tags
inline constexpr std::string_view kGameControllerName = "GameController";
inline constexpr std::string_view kBuildingRootName = "Building";
inline constexpr std::string_view kMagmaName = "Magma";
inline constexpr std::string_view kMagmaTag = "Magmat";
// Places that later builders fill.
inline constexpr std::string_view kPathGeneratorName = "GeneratePath";
inline constexpr std::string_view kBackgroundName = "Background";
inline constexpr std::string_view kPlayerDetailsName = "PlayerDetails";
inline constexpr std::string_view kPlayerName = "Player";
inline constexpr std::string_view kPlayerTag = "Player";
inline constexpr std::string_view kPlayerBodyName = "Body";
inline constexpr std::string_view kRopeUpName = "RopeUp";
inline constexpr std::string_view kRopeLinkName = "RopeLink";
inline constexpr std::string_view kRopeDownName = "RopeDown";
inline constexpr std::string_view kRopeTailName = "RopeTail";
inline constexpr std::string_view kDropPointName = "dropPoint";
inline constexpr std::string_view kMainCameraName = "Main Camera";
inline constexpr std::string_view kMainCameraTag = "MainCamera";
inline constexpr std::string_view kMenuCameraName = "CM vcam0";
inline constexpr std::string_view kRunCameraName = "CM vcam1";
inline constexpr std::string_view kStartMaskName = "startMask";
inline constexpr std::string_view kEffectsRootName = "SceneEffects";

// ---------------------------------------------------------------- world
// Height of the building face above the character's start, and its plane.
inline constexpr float kWallZ = 12.0f;
inline constexpr Vector3 kBuildingRootPosition{0, 0, 0};
// The magma rides with the building (it is its child) and starts well above the character.
inline constexpr Vector3 kMagmaStart{0, 20, kWallZ - 2};
// The magma's pivot is its lower face: its collider and look sit above it.
inline constexpr Vector3 kMagmaSize{14, 12, 6};
inline constexpr Color kMagmaColor{1.0f, 0.36f, 0.08f, 1};

// ---------------------------------------------------------------- character
inline constexpr Vector3 kPlayerStart{0, 0, kWallZ - 0.9f};
// Facing the wall, as the revive puts it back.
inline constexpr Vector3 kPlayerEuler{0, -90, 0};
// Half a storey of the face (a segment is 2.1 tall), so the character fits between two thorns in
// its line one segment apart with room to spare, and one swing carries it past a thorn.
inline constexpr Vector3 kPlayerBodySize{0.42f, 1.1f, 0.42f};
// The jointed body is modelled as a person 1.6 tall and drawn at the collider's height.
inline constexpr float kCharacterModelHeight = 1.6f;
inline constexpr float kCharacterLookScale = kPlayerBodySize.y / kCharacterModelHeight;
inline constexpr float kPlayerMass = 1.0f;
inline constexpr float kPlayerDrag = 0.0f;
// Pull towards the wall (+z) that brings the character back after a kick. Weak enough that a
// kick at 10 units per second reaches the jump limit 2.5 out (the rig's), and that the swing
// keeps the character out of a thorn's reach for most of a second while the face runs past.
inline constexpr Vector3 kPlayerWallForce{0, 0, 12};
// The animation triggers the player sets (the clips themselves are the rig's).
inline constexpr std::string_view kTriJump = "Tri_Jump";
inline constexpr std::string_view kTriIdle = "Tri_Idle";
inline constexpr std::string_view kTriSpace = "Tri_Space";
inline constexpr std::string_view kTriDeath = "Tri_Death";
// The body is turned this far (degrees, about the rope) from facing the wall square, so that the
// run camera, off to the side, sees the legs bend and push in each kick.
inline constexpr float kCharacterYaw = -35.0f;
// The body's colours besides its cloth.
inline constexpr Color kCharacterSkinColor{0.96f, 0.76f, 0.60f, 1};
inline constexpr Color kCharacterHairColor{0.22f, 0.14f, 0.10f, 1};
inline constexpr Color kCharacterTrousersColor{0.20f, 0.26f, 0.40f, 1};

// ---------------------------------------------------------------- rope
// The upper rope hangs from far above down to the character's hands.
inline constexpr float kRopeUpLength = 14.0f;
inline constexpr float kRopeWidth = 0.08f;
// Where the rope meets the character, in the character's own space.
inline constexpr Vector3 kRopeHandOffset{0, 0.6f, 0};
// The loose end below the character, in its own space.
inline constexpr Vector3 kRopeTailOffset{0, -3.0f, 0.1f};
inline constexpr float kRopeTextureTiling = 2.0f;

// ---------------------------------------------------------------- cameras
inline constexpr Vector3 kMainCameraStart{0, 3, kWallZ - 8};
inline constexpr Vector3 kMenuCameraPosition{0, 3, kWallZ - 8};
inline constexpr Vector3 kRunCameraPosition{2.4f, 1.2f, kWallZ - 7.6f};
// The run view aims this far below the character, so the character hangs in the upper part of
// the picture and the face coming up from below shows some 6 m ahead: more than a second at the
// run's full speed of 5 m/s.
inline constexpr Vector3 kRunCameraAimOffset{0, -2.0f, 0};
inline constexpr float kMenuFieldOfView = 50.0f;
inline constexpr float kRunFieldOfView = 60.0f;
inline constexpr float kCameraBlendSeconds = 1.0f;
// In front of the main camera, covering the whole view.
inline constexpr Vector3 kStartMaskOffset{0, 0, 0.5f};
inline constexpr Vector2 kStartMaskSize{4, 4};
inline constexpr Color kStartMaskColor{0.05f, 0.06f, 0.10f, 0};

// ---------------------------------------------------------------- menu and run views
// Menu-only objects and the run objects that replace them, entry for entry.
inline constexpr std::array<std::string_view, 2> kStartListNames{"StartRoof", "StartSign"};
inline constexpr std::array<std::string_view, 2> kGameListNames{"RunSpeedLines", "RunHaze"};

// ---------------------------------------------------------------- atmosphere
// Effects 1 to 3 blow up the face (wind rising), 4 and 5 blow down.
inline constexpr int kSceneEffectCount = 5;
inline constexpr std::array<Color, kSceneEffectCount> kSceneEffectColors{
    Color{0.85f, 0.90f, 1.00f, 0.6f}, Color{0.75f, 0.85f, 0.95f, 0.6f}, Color{0.95f, 0.95f, 0.80f, 0.6f},
    Color{0.70f, 0.70f, 0.80f, 0.6f}, Color{0.60f, 0.65f, 0.75f, 0.6f}};
inline constexpr float kSceneEffectRate = 30.0f;
inline constexpr float kSceneEffectSpeed = 8.0f;

// ---------------------------------------------------------------- skins
inline constexpr int kClothSkinCount = 8;
inline constexpr int kClothTextureSize = 32;
inline constexpr std::array<std::array<Color, 2>, kClothSkinCount> kClothColors{{
    {Color{0.90f, 0.25f, 0.20f}, Color{0.98f, 0.85f, 0.30f}},
    {Color{0.20f, 0.45f, 0.90f}, Color{0.95f, 0.95f, 0.95f}},
    {Color{0.15f, 0.65f, 0.35f}, Color{0.10f, 0.20f, 0.15f}},
    {Color{0.95f, 0.55f, 0.10f}, Color{0.20f, 0.20f, 0.25f}},
    {Color{0.60f, 0.30f, 0.80f}, Color{0.95f, 0.80f, 0.95f}},
    {Color{0.10f, 0.10f, 0.12f}, Color{0.90f, 0.15f, 0.30f}},
    {Color{0.95f, 0.95f, 0.95f}, Color{0.30f, 0.70f, 0.95f}},
    {Color{0.85f, 0.70f, 0.20f}, Color{0.55f, 0.30f, 0.10f}},
}};
inline constexpr int kRopeTextureCount = 5;
inline constexpr int kRopeTextureSize = 16;
inline constexpr std::array<std::array<Color, 2>, kRopeTextureCount> kRopeTextureColors{{
    {Color{0.80f, 0.65f, 0.40f}, Color{0.55f, 0.40f, 0.22f}},
    {Color{0.90f, 0.20f, 0.20f}, Color{0.95f, 0.95f, 0.95f}},
    {Color{0.20f, 0.50f, 0.95f}, Color{0.95f, 0.85f, 0.20f}},
    {Color{0.20f, 0.75f, 0.35f}, Color{0.10f, 0.25f, 0.10f}},
    {Color{0.15f, 0.15f, 0.15f}, Color{0.95f, 0.55f, 0.10f}},
}};
// Plain ropes 5 to 9.
inline constexpr std::array<Color, 5> kRopeColors{
    Color{0.95f, 0.30f, 0.30f, 1}, Color{0.30f, 0.80f, 0.40f, 1}, Color{0.30f, 0.55f, 0.95f, 1},
    Color{0.95f, 0.85f, 0.25f, 1}, Color{0.75f, 0.40f, 0.90f, 1}};

}  // namespace vantrell::mainscene
