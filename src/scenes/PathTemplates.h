#pragma once
// The building face: the path generator's templates and scene values, named in one place. The
// road segments, the eight combinations, the heart and tool pickups, the cloud mask, the five
// themes, the bomb's crash burst and the coin effects are all built here, on the generator the
// main scene made. What each pickup carries and looks like is its entry in ToolTable.h.
//
// Geometry, in world units (one unit is one metre). The face of the building is the plane
// z = kWallZ of the main scene, on the +z side of the character. A segment is a wall slab
// kSegmentHeight tall whose root sits at the slab's centre; its "sign" is the root's direct child
// one segment height below, which is where the next segment's root goes, so the chain grows
// downward. Combinations are placed at the segment's root at scale 1.4, so their own units are
// world units divided by 1.4.
#include <array>

#include "engine/core/Math.h"

namespace vantrell {

class Engine;
class GameObject;
class Transform;

// Builds every template of the face and hands the generator on `pathGenerator` its scene values.
// `buildingRoot` is the world mover's object; the face is the plane z = `wallZ`.
void BuildPathTemplates(Engine& engine, GameObject* pathGenerator, Transform* buildingRoot, float wallZ);
// The effect spawned for every coin taken, and the burst of a breaking Gold2 block.
GameObject* BuildCoinEffect(Engine& engine);
GameObject* BuildGold2BreakEffect(Engine& engine);

namespace pathscene {

// ---------------------------------------------------------------- segments
// A segment is one storey of the face. Its height sets the pace of the run: a held descent,
// kicks included, makes some 2.5 metres a second, so twenty segments a group put theme 1
// (group 15) near 570 m and the moving hazards (group 21) near 820 m, which a few minutes of
// good play reach, boosts and portals helping. It is also half the column's spacing
// (kColumnSpacing at kCombinationScale), so the column's pieces fall on the middle of every
// other segment and never on a seam.
inline constexpr float kSegmentHeight = 2.1f;
inline constexpr float kSegmentWidth = 8.0f;
// Thicker than anything moves in one physics step (the character meets the wall at 20 units per
// second at most in bounce mode, 0.4 units a step), so no contact goes through.
inline constexpr float kSegmentDepth = 2.0f;
inline constexpr int kRoadTemplateCount = 3;
// The first segment's centre stands this high above the character's start, so the face also
// fills the view above it, and the first group, which is bare, reaches only 22 m below: a held
// descent meets the second group's pieces some 9 s into the run.
inline constexpr float kFirstSegmentHeight = 20.0f;
// Scale the segment gives its combination.
inline constexpr float kCombinationScale = 1.4f;

// ---------------------------------------------------------------- combinations (their own units)
// The face, and how far pieces stand out of it, in a combination's own units.
inline constexpr float kFaceLocalZ = -kSegmentDepth / 2 / kCombinationScale;
inline constexpr Vector3 kThornSize{0.5f, 0.3f, 0.45f};
inline constexpr Vector3 kCoinSize{0.5f, 0.5f, 1.0f};
inline constexpr Vector3 kGold2Size{0.7f, 0.7f, 0.7f};
inline constexpr Vector3 kPickupSize{0.6f, 0.6f, 0.9f};
// Distance between two pieces of the column template (fixed by the combination component).
inline constexpr float kColumnSpacing = 3.0f;
// A segment holds two rows of pieces, kRowY above and below its middle, in three places across:
// the character's line (x = 0) and a flank kFlankX to either side, out of its reach. The column
// runs down the right, beyond the flank, on the middle of its segments.
//
// A hazard that moves spins as it swings, so it goes round a circle through its place along its
// row, of radius 0.57 of these units (0.8 m): the first of a combination starts at once and
// circles off to its left (up to 1.14 across and 0.57 out of the face); the second starts half a
// second later, with its spin a good way round, and circles to its right (up to 0.67) and back
// into the face, swinging a little to its left (0.47). Each stands where its row is clear that
// way; a combination has no more than two.
inline constexpr float kSegmentLocalHalfHeight = kSegmentHeight / 2 / kCombinationScale;
inline constexpr float kRowY = 0.42f;
inline constexpr float kFlankX = 0.95f;
inline constexpr float kColumnThornX = 1.8f;
inline constexpr float kColumnCoinX = 2.5f;
// The second hazard, right of the pickup and far enough from it for its swing.
inline constexpr float kSecondHazardX = 1.2f;
// Every pickup waits in the character's line, in the lower row (the column's in the upper one).
inline constexpr float kSlotY = -kRowY;
// The portal door, smaller than a segment's upper half.
inline constexpr Vector3 kPortalDoorSize{0.55f, 0.7f, 0.1f};

// ---------------------------------------------------------------- themes and mask
inline constexpr int kThemeCount = 5;
// Wall and trim colours of the templates' own look and of themes 1 to 5.
inline constexpr std::array<Color, 2> kOwnWallColors{Color{0.72f, 0.70f, 0.66f}, Color{0.45f, 0.43f, 0.40f}};
inline constexpr std::array<std::array<Color, 2>, kThemeCount> kThemeColors{{
    {Color{0.80f, 0.62f, 0.48f}, Color{0.52f, 0.36f, 0.28f}},
    {Color{0.55f, 0.66f, 0.78f}, Color{0.30f, 0.38f, 0.50f}},
    {Color{0.62f, 0.74f, 0.58f}, Color{0.34f, 0.46f, 0.32f}},
    {Color{0.46f, 0.44f, 0.56f}, Color{0.24f, 0.22f, 0.32f}},
    {Color{0.30f, 0.30f, 0.34f}, Color{0.62f, 0.20f, 0.16f}},
}};
// The details of the face for the templates' own look and themes 1 to 5: window frames, sills
// and ledges (tinting the theme's trim pattern), pipes and fittings.
inline constexpr std::array<std::array<Color, 3>, kThemeCount + 1> kFacadeDetailColors{{
    {Color{0.94f, 0.94f, 0.92f}, Color{0.80f, 0.78f, 0.74f}, Color{0.55f, 0.57f, 0.60f}},
    {Color{0.96f, 0.92f, 0.82f}, Color{0.92f, 0.86f, 0.74f}, Color{0.30f, 0.32f, 0.30f}},
    {Color{0.24f, 0.30f, 0.38f}, Color{0.70f, 0.76f, 0.84f}, Color{0.62f, 0.66f, 0.72f}},
    {Color{0.38f, 0.27f, 0.18f}, Color{0.62f, 0.66f, 0.56f}, Color{0.40f, 0.46f, 0.36f}},
    {Color{0.86f, 0.74f, 0.46f}, Color{0.56f, 0.52f, 0.66f}, Color{0.34f, 0.30f, 0.42f}},
    {Color{0.36f, 0.20f, 0.14f}, Color{0.42f, 0.38f, 0.38f}, Color{0.50f, 0.26f, 0.16f}},
}};
// Entry 0 for themes 1 to 3, entry 1 for theme 4, entry 2 for theme 5.
inline constexpr std::array<Color, 3> kCloudMaskColors{Color{1, 1, 1, 0.92f}, Color{0.78f, 0.76f, 0.86f, 0.92f},
                                                       Color{0.55f, 0.50f, 0.50f, 0.92f}};

}  // namespace pathscene
}  // namespace vantrell
