#pragma once
// Poses the character's jointed body from what its Animator plays: the clips carry the timing
// and the events the game listens to, this turns each clip and the time into it into the pose of
// a person on a rope: crouched against the wall and pushing off in the jump, legs reaching for
// the wall in the hang, curled tight in bounce mode, tumbling when the rope is cut. The hands
// stay on the rope's grip point whenever the character holds the rope, so the rope above and
// below meets them.
//
// Only the body's own part transforms are moved (children of the rig, with no collider), after
// the frame's updates, so the game's physics and rules never see the pose.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace vantrell {

class Animator;
class PlayerController1;
class Transform;

class CharacterPose final : public Behaviour<CharacterPose> {
public:
    enum Bone {
        Torso, Hips, Head, Hair,
        UpperArmL, UpperArmR, ForeArmL, ForeArmR, HandL, HandR,
        ThighL, ThighR, ShinL, ShinR, FootL, FootR,
        BoneCount
    };

    // The joint angles and places of one pose, in the rig's space: +z towards the wall, +y up.
    struct Pose {
        float pelvisY = 0, pelvisZ = 0;
        // Degrees; positive tips the top towards the wall.
        float lean = 0, headTilt = 0;
        // Thigh from hanging straight down, positive swings the knee towards the wall; the knee
        // bends the shin back from the thigh's line.
        float thighL = 0, kneeL = 0, thighR = 0, kneeR = 0;
        // 1: the hands on the grip; 0: the arms thrown out by `armSpread`.
        float grip = 1, armSpread = 0;
        // The whole body turned about the sideways axis (the tumble), degrees.
        float spin = 0;
        static Pose Lerp(const Pose& a, const Pose& b, float t);
    };

    Ref<Animator> animator;
    Ref<PlayerController1> player;
    std::array<Ref<Transform>, BoneCount> bones;
    // The body's measures, which the scene builds its parts with. The pelvis hangs a little
    // behind the rope's line, so the rope runs down in front of the chest.
    static constexpr float kTorsoLength = 0.46f;
    static constexpr float kTorsoWidth = 0.34f;
    static constexpr float kTorsoDepth = 0.24f;
    static constexpr float kNeck = 0.16f;
    static constexpr float kHeadSize = 0.27f;
    static constexpr float kShoulderHalfWidth = 0.15f;
    static constexpr float kUpperArm = 0.27f;
    static constexpr float kForeArm = 0.26f;
    static constexpr float kArmWidth = 0.095f;
    static constexpr float kHipHalfWidth = 0.085f;
    static constexpr float kThigh = 0.36f;
    static constexpr float kShin = 0.36f;
    static constexpr float kLegWidth = 0.13f;
    static constexpr float kPelvisBehindRope = 0.14f;

    // Where the hands hold the rope, in the rig's space.
    Vector3 grip{0, 0.85f, 0};
    // The body turned about the rope's line, degrees: a little side on to the run camera, so the
    // legs' push against the wall shows; the hands stay on the rope.
    float yaw = 0;
    // Seconds a change of clip takes to blend into the new pose.
    float blendSeconds = 0.12f;

    void LateUpdate() override;

    // The pose of `state` `seconds` into its clip (`normalized` 0 to 1 of it); `bounce` curls the
    // hang; `clock` sways the hang.
    static Pose PoseOf(std::string_view state, float seconds, float normalized, bool bounce, float clock);

    // Places the bones for `pose`.
    void Apply(const Pose& pose);

private:
    Pose shown_;
    Pose from_;
    std::string lastState_;
    float blend_ = 1;
    bool first_ = true;
};

}  // namespace vantrell
