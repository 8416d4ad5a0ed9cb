#pragma once
// The character's details: its collider, the jump limit behind it, the camera trigger, the Gold2
// check point, the extra pickup object of boost and portal, its effects, the animation clips
// with their events, and the finger input that drives it. Values in one place.
//
// Swing: the character touches the wall with its centre half its collider's depth in front of
// the face, kicks off at popSpeed (10) and is stopped by the jump limit kJumpLimitDistance out;
// the pull towards the wall (12, the main scene's) brings it back about 1.3 s after the touch.
// While it is more than a thorn's reach (about 0.6) from the wall the face runs past it, some
// 2.7 units a swing with the finger held, so a thorn on its line is met or missed depending on
// when the finger holds the world running.
#include <string_view>

#include "engine/core/Math.h"

namespace vantrell {

class Animator;
class Engine;
class GameObject;

// `player` carries the PlayerController1, `details` is the empty object under it for its
// limits, points and effects, `animator` is the character's; the face is the plane z = `wallZ`.
void BuildPlayerRig(Engine& engine, GameObject* player, GameObject* details, Animator* animator, float wallZ);

namespace playerrig {

// The character's solid box, when the main scene has not given it one (the same across as deep,
// so its turn does not matter).
inline constexpr Vector3 kBodyColliderSize{0.42f, 1.1f, 0.42f};
// How far out of its wall position the character's centre goes before the limit stops it.
inline constexpr float kJumpLimitDistance = 2.5f;
// An outward swing reaches the camera trigger this far out.
inline constexpr float kDisCameraDistance = 1.2f;
// The extra pickup object of boost and portal: a trigger box around the character.
inline constexpr Vector3 kAddStatePickupSize{2.5f, 2.5f, 3.0f};
// Entering a new group adds the next one only after this many segments of the old group.
inline constexpr int kGenerateRoadIndexMin = 10;

// Animation: states and clip lengths. The jump re-arms the kick early and ends the kick at its
// last frame; PlaySpace is called by the stand clip only, which plays before the run and after
// a revive but never between kicks, so bounce mode lasts its four kicks.
inline constexpr std::string_view kStandState = "Stand";
inline constexpr std::string_view kHangState = "Hang";
inline constexpr float kStandClipLength = 1.2f;
inline constexpr float kJumpClipLength = 0.4f;
inline constexpr float kJumpReArmTime = 0.15f;
inline constexpr float kHangClipLength = 1.0f;
inline constexpr float kSpaceClipLength = 0.5f;
inline constexpr float kDeathClipLength = 1.0f;

}  // namespace playerrig
}  // namespace vantrell
