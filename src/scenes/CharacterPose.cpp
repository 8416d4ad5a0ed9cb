#include "scenes/CharacterPose.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Animator.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"
#include "player/PlayerController1.h"

namespace vantrell {

namespace {

float Smooth(float t) {
    t = Clamp01(t);
    return t * t * (3 - 2 * t);
}

// A direction in the rig's y-z plane: `degrees` from straight down, towards +z when positive.
Vector3 Down(float degrees) {
    float r = degrees * kDeg2Rad;
    return {0, -std::cos(r), std::sin(r)};
}

Quaternion FromTo(Vector3 a, Vector3 b) {
    a = a.Normalized();
    b = b.Normalized();
    float d = Vector3::Dot(a, b);
    if (d < -0.9999f) return Quaternion::AngleAxis(180, Vector3::Right());
    Vector3 c = Vector3::Cross(a, b);
    return Quaternion{c.x, c.y, c.z, 1 + d}.Normalized();
}

// The elbow of an arm from `shoulder` to `hand`, bent towards `hint`.
Vector3 Elbow(Vector3 shoulder, Vector3 hand, float upper, float lower, Vector3 hint) {
    Vector3 along = hand - shoulder;
    float reach = std::clamp(along.Magnitude(), 0.05f, upper + lower - 0.001f);
    Vector3 u = along.Normalized();
    float x = (upper * upper - lower * lower + reach * reach) / (2 * reach);
    float h = std::sqrt(std::max(upper * upper - x * x, 0.0f));
    Vector3 side = hint - u * Vector3::Dot(hint, u);
    if (side.SqrMagnitude() < 1e-6f) side = Vector3::Right();
    return shoulder + u * x + side.Normalized() * h;
}

using Pose = CharacterPose::Pose;

Pose StandPose() {
    Pose p;
    p.pelvisY = -0.02f;
    p.thighL = 4, p.kneeL = 6, p.thighR = -3, p.kneeR = 4;
    return p;
}

Pose HangPose(float clock) {
    Pose p;
    p.pelvisY = 0.04f;
    p.lean = -8;
    p.headTilt = 8;
    float sway = std::sin(clock * 2.6f) * 6;
    p.thighL = 38 + sway, p.kneeL = 48 + sway;
    p.thighR = 30 - sway, p.kneeR = 40 - sway;
    return p;
}

// Knees to the chest, the rope hugged: bounce mode and the space clip.
Pose TuckPose(float clock) {
    Pose p;
    p.pelvisY = 0.14f;
    p.pelvisZ = -0.04f;
    p.lean = 14;
    p.headTilt = 18;
    float wobble = std::sin(clock * 5.0f) * 4;
    p.thighL = 112 + wobble, p.kneeL = 140;
    p.thighR = 104 - wobble, p.kneeR = 136;
    return p;
}

// Crouched with the feet on the wall, the moment before the push.
Pose CrouchPose(bool bounce) {
    Pose p;
    p.pelvisY = bounce ? 0.1f : 0.06f;
    p.pelvisZ = -0.16f;
    p.lean = -22;
    p.headTilt = 14;
    p.thighL = 86, p.kneeL = 118;
    p.thighR = 80, p.kneeR = 112;
    return p;
}

// Legs straight out against the wall as the push ends.
Pose PushPose() {
    Pose p;
    p.pelvisY = 0.0f;
    p.pelvisZ = -0.08f;
    p.lean = -30;
    p.headTilt = 6;
    p.thighL = 64, p.kneeL = 8;
    p.thighR = 58, p.kneeR = 14;
    return p;
}

}  // namespace

Pose Pose::Lerp(const Pose& a, const Pose& b, float t) {
    auto l = [t](float x, float y) { return x + (y - x) * t; };
    Pose p;
    p.pelvisY = l(a.pelvisY, b.pelvisY);
    p.pelvisZ = l(a.pelvisZ, b.pelvisZ);
    p.lean = l(a.lean, b.lean);
    p.headTilt = l(a.headTilt, b.headTilt);
    p.thighL = l(a.thighL, b.thighL);
    p.kneeL = l(a.kneeL, b.kneeL);
    p.thighR = l(a.thighR, b.thighR);
    p.kneeR = l(a.kneeR, b.kneeR);
    p.grip = l(a.grip, b.grip);
    p.armSpread = l(a.armSpread, b.armSpread);
    p.spin = l(a.spin, b.spin);
    return p;
}

Pose CharacterPose::PoseOf(std::string_view state, float seconds, float normalized, bool bounce, float clock) {
    if (state == "Jump") {
        // The clip re-arms the kick a third of the way in and ends it at its last frame: the
        // crouch is held to the re-arm, the push runs to the end, when the body leaves the wall.
        float crouchEnd = 0.35f;
        if (normalized < crouchEnd) {
            Pose from = bounce ? TuckPose(clock) : HangPose(clock);
            return Pose::Lerp(from, CrouchPose(bounce), Smooth(normalized / (crouchEnd * 0.7f)));
        }
        return Pose::Lerp(CrouchPose(bounce), PushPose(), Smooth((normalized - crouchEnd) / (1 - crouchEnd)));
    }
    if (state == "Space") return TuckPose(clock);
    if (state == "Death") {
        // Cut loose: a backward somersault with the arms and legs thrown out, ending limp.
        Pose p;
        float t = Smooth(std::min(seconds / 0.9f, 1.0f));
        float spread = std::sin(std::min(seconds / 0.9f, 1.0f) * kPi);
        p.spin = -360 * t;
        p.grip = 0;
        p.armSpread = 0.3f + 0.7f * spread;
        p.lean = -10 * spread;
        p.headTilt = 20 + 10 * (1 - spread);
        p.thighL = 50 * spread + 10, p.kneeL = 70 * spread + 20;
        p.thighR = -30 * spread + 6, p.kneeR = 30 * spread + 14;
        return p;
    }
    if (state == "Stand") return StandPose();
    // The hang, and any state a controller adds later.
    return bounce ? TuckPose(clock) : HangPose(clock);
}

void CharacterPose::LateUpdate() {
    // The pose is only ever looked at.
    if (engine().unseen()) return;
    Animator* a = animator.get();
    if (!a) return;
    const std::string& state = a->currentStateName();
    PlayerController1* pc = player.get();
    bool bounce = pc && pc->isInTool_Pop;
    float clock = float(engine().time().time());
    Pose target = PoseOf(state, a->stateTime(), a->normalizedTime(), bounce, clock);
    if (first_) {
        first_ = false;
        blend_ = 1;
    } else if (state != lastState_) {
        from_ = shown_;
        blend_ = 0;
    }
    lastState_ = state;
    if (blend_ < 1) {
        blend_ = std::min(1.0f, blend_ + engine().time().deltaTime() / std::max(blendSeconds, 1e-3f));
        target = Pose::Lerp(from_, target, Smooth(blend_));
    }
    shown_ = target;
    Apply(shown_);
}

void CharacterPose::Apply(const Pose& pose) {
    const Vector3 pelvis{0, pose.pelvisY, pose.pelvisZ - kPelvisBehindRope};
    // Everything but the held hands turns with the tumble, about the pelvis.
    const Quaternion spin = Quaternion::AngleAxis(pose.spin, Vector3::Right());
    auto turn = [&](Vector3 p) { return pelvis + spin * (p - pelvis); };
    const Quaternion leanQ = Quaternion::AngleAxis(-pose.lean, Vector3::Right());
    const Vector3 up = spin * (leanQ * Vector3::Up());

    // The whole pose turns about the vertical line of the grip.
    const Quaternion turnY = Quaternion::AngleAxis(yaw, Vector3::Up());
    const Vector3 axis{grip.x, 0, grip.z};
    auto place = [&](Bone b, Vector3 at, Quaternion rot) {
        if (Transform* t = bones[std::size_t(b)].get()) {
            t->SetLocalPosition(axis + turnY * (at - axis));
            t->SetLocalRotation(turnY * rot);
        }
    };
    // A limb part spans two joints; its shape's axis is its local up.
    auto span = [&](Bone b, Vector3 from, Vector3 to) {
        place(b, (from + to) * 0.5f, FromTo(Vector3::Up(), to - from));
    };

    const Quaternion bodyRot = FromTo(Vector3::Up(), up);
    const Vector3 neck = pelvis + up * kTorsoLength;
    span(Torso, pelvis + up * 0.04f, neck);
    place(Hips, pelvis, bodyRot);
    const Quaternion headRot = spin * Quaternion::AngleAxis(-(pose.lean + pose.headTilt), Vector3::Right());
    const Vector3 head = neck + headRot * Vector3{0, kNeck, 0};
    place(Head, head, headRot);
    place(Hair, head + headRot * Vector3{0, 0.035f, -0.03f}, headRot);

    const Vector3 side = spin * Vector3::Right();
    for (int s = 0; s < 2; ++s) {
        float sign = s == 0 ? -1.0f : 1.0f;
        Vector3 shoulder = neck - up * 0.06f + side * (sign * kShoulderHalfWidth);
        // One hand above the other on the rope; thrown out and up when let go.
        Vector3 held = grip + Vector3{sign * 0.03f, s == 0 ? 0.0f : -0.13f, 0};
        Vector3 thrown = shoulder + (side * (sign * 0.9f) + up * 0.55f).Normalized() * (kUpperArm + kForeArm - 0.04f);
        Vector3 loose = shoulder + (side * (sign * 0.25f) - up).Normalized() * (kUpperArm + kForeArm - 0.06f);
        Vector3 free = Vector3::Lerp(loose, thrown, pose.armSpread);
        Vector3 hand = Vector3::Lerp(free, held, pose.grip);
        Vector3 hint = side * sign + Vector3{0, 0, -0.6f} - up * 0.3f;
        Vector3 elbow = Elbow(shoulder, hand, kUpperArm, kForeArm, hint);
        span(s == 0 ? UpperArmL : UpperArmR, shoulder, elbow);
        span(s == 0 ? ForeArmL : ForeArmR, elbow, hand);
        place(s == 0 ? HandL : HandR, hand, FromTo(Vector3::Up(), hand - elbow));

        float thigh = s == 0 ? pose.thighL : pose.thighR;
        float knee = s == 0 ? pose.kneeL : pose.kneeR;
        Vector3 hip = pelvis + side * (sign * kHipHalfWidth);
        Vector3 kneeAt = turn(Vector3{hip.x, hip.y, hip.z} + Down(thigh + pose.lean * 0.3f) * kThigh);
        Vector3 hipAt = turn(hip);
        Vector3 shinDir = spin * Down(thigh - knee);
        Vector3 ankle = kneeAt + shinDir * kShin;
        span(s == 0 ? ThighL : ThighR, hipAt, kneeAt);
        span(s == 0 ? ShinL : ShinR, kneeAt, ankle);
        // The foot points along the shin's forward side, its sole square to the shin.
        Quaternion footRot = FromTo(Vector3::Up(), -shinDir);
        place(s == 0 ? FootL : FootR, ankle + footRot * Vector3{0, -0.02f, 0.06f}, footRot);
    }
}

}  // namespace vantrell
