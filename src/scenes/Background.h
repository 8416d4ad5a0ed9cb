#pragma once
// The parallax landscape behind the building, built under the main scene's background object:
// five layer roots "Speed1" to "Speed5" (small clouds, mountains, big clouds, sky, sun), their
// pieces, the prepared pieces of later stages, and two trigger volumes fixed in the view, each
// with a kinematic body on the background's own physics layer, so they only ever meet
// background pieces.
//
// Every piece hangs from its top edge, reaches `height` down, and carries a thin trigger box at
// its lower edge: a piece counts as gone when that edge has risen through "CheckDestroyBg" above
// the view, and the sky pieces "sky_1" to "sky_9" switch the weather as their lower edges rise
// through "CheckBgPos" at the middle of the view. Mountains carry their "sign" at the lower edge,
// where the next mountain hangs.
//
// The strips are sized from the height of a stage of the building face (groups per stage times
// the metres of a group), so each layer's prepared piece of a stage is switched on below the
// view and reaches it in time, and the mountains, two cloned per stage once the prepared ones
// are used, always outrun their layer.
#include <string_view>

namespace vantrell {

class Engine;
class GameObject;
class GenerateBg;

namespace background {

// The physics layer of the pieces and of the two volumes.
inline constexpr int kLayer = 8;

// The view, in the background root's own units: the landscape seen behind the building spans
// this far above and below the root.
inline constexpr float kViewHalfHeight = 50;
// Where the two volumes lie: a piece is gone when its lower edge passes above the view; the
// weather changes as a sky piece's lower edge passes the middle of the view.
inline constexpr float kDestroyY = kViewHalfHeight + 10;
inline constexpr float kWeatherY = 0;
// Each strip starts with its first piece's top at the top of the view.
inline constexpr float kStripTop = kViewHalfHeight;

// The sky: nine bands. At 0.1 of the world's speed a band lasts 440 m of descent, so the first
// rising wind (the second band) sets in some 380 m down, within two minutes of a run; the sky
// stops, with the falling wind set in, when its eighth piece leaves, before the ninth reaches
// the middle of the view. The ninth is taller than the view, which it then covers.
inline constexpr int kSkyPieceCount = 9;
inline constexpr float kSkyPieceHeight = 44;
inline constexpr float kLastSkyPieceHeight = 2 * kViewHalfHeight + 30;

// Pieces switched on from the start, and prepared for later stages, per strip.
inline constexpr int kSmallCloudStartPieces = 2;
inline constexpr int kSmallCloudStagePieces = 5;
inline constexpr int kBigCloudStartPieces = 2;
inline constexpr int kBigCloudStagePieces = 5;
inline constexpr int kFarStartPieces = 2;  // the sun layer; the first carries the sun
inline constexpr int kFarStagePieces = 3;  // the big backgrounds
inline constexpr int kMountainStartPieces = 3;
inline constexpr int kMountainStagePieces = 3;
// A mountain is the mountain layer's travel in one stage, so each prepared one comes into view
// at the same point of its stage; two clones a stage more than cover it.
inline constexpr float kMountainShareOfStage = 1.0f;
// The pieces a strip starts with reach down so far that the first prepared piece, switched on
// as stage 1 begins, rises into the view this many metres of descent after that.
inline constexpr float kStageShowsAfter = 30;
// No piece is shorter than the view and a margin, so one piece switched on below the view
// cannot show its upper edge before its stage.
inline constexpr float kMinPieceHeight = 2 * kViewHalfHeight + 20;

// Metres of descent per group of the building face: 20 segments of 2.1 m.
inline constexpr float kDefaultMetresPerGroup = 42;
inline constexpr int kGroupsPerStage = 15;

// The height of a piece of layer 1 to 5 that rises at `fraction` of the world's speed, for
// stages of `stageMetres` of descent.
float PieceHeight(int layer, float fraction, float stageMetres);
// How far down the pieces a strip starts with reach together, for groups of `metresPerGroup`:
// a stage begins as the descent enters the group before its first (the next group is laid
// then), so stage 1 two groups short of its count of groups.
float StartReach(float fraction, float metresPerGroup);

}  // namespace background

// Fills `background` (adding its GenerateBg when it has none) and returns the component.
GenerateBg* BuildBackground(Engine& engine, GameObject* background,
                            float metresPerGroup = background::kDefaultMetresPerGroup);

}  // namespace vantrell
