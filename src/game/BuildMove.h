#pragma once
// The world mover. The character never descends: the building root rises past it. Owns the
// speed model (run, brake, stop, boost, portal ride, magma escape), scrolls the rope texture,
// keeps the background in step, moves the magma and reports the distance as the score.
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "game/UpdateScoreType.h"

namespace vantrell {

class GenerateBg;
class Material;

class BuildMove : public Behaviour<BuildMove> {
public:
    static BuildMove* Instance() { return instance; }

    // Move states, the argument of StartAndStopMove.
    static constexpr int kMoveRun = 1;
    static constexpr int kMoveBrake = 2;
    static constexpr int kMoveStop = 3;
    static constexpr int kMoveBoost = 4;
    static constexpr int kMovePortal = 5;
    static constexpr int kMovePortalEnd = 6;
    static constexpr int kMoveMagmaEscape = 7;

    // The speed model's rules for one frame of `dt` seconds, as the world applies them and as
    // anything that foresees the world must: a ramp up at `rate` held at `cap`, which is done
    // once the cap is reached, and a brake at `rate` down to a standstill, which ends the move.
    // A normal brake is kBrakeFactor times as strong as the normal ramp up; a boost brakes as
    // hard as it climbs. Over the frame the world then travels FrameTravel.
    static constexpr float kBrakeFactor = 2;
    struct Ramp {
        float speed;
        bool done;
    };
    static Ramp RampUp(float speed, float rate, float dt, float cap) {
        const float next = speed + rate * dt;
        return next >= cap ? Ramp{cap, true} : Ramp{next, false};
    }
    static Ramp RampDown(float speed, float rate, float dt) {
        const float next = speed - rate * dt;
        return next <= 0 ? Ramp{0, true} : Ramp{next, false};
    }
    static float FrameTravel(float speed, float dt) { return speed * dt; }
    // What the finger's move states do to the speed model away from a boost or a portal ride,
    // as StartAndStopMove applies them and as anything that foresees the world must: a run
    // ramps up from where the speed stands, a brake ramps it down, and a stop stands the world
    // still at once, leaving the ramps as they were so that a held finger runs up again from 0.
    struct Motion {
        float speed;
        bool moving, adding, braking;
    };
    static Motion Steer(Motion m, int moveState) {
        switch (moveState) {
            case kMoveRun:
                m.moving = true;
                m.adding = true;
                m.braking = false;
                break;
            case kMoveBrake:
                m.adding = false;
                m.braking = true;
                break;
            case kMoveStop:
                m.moving = false;
                m.speed = 0;
                break;
            default:
                break;
        }
        return m;
    }

    Ref<GenerateBg> generateBgInstance;
    float moveSpeed = 5;
    float portal_doorSpeed = 50;
    float moveSpeedMax = 20;
    float accele_all_time = 3;
    float toolDoor_all_time = 3;
    float accele_revive_time = 0.5f;
    float speedOffset_add_common = 10;
    float speedOffset_add_accele = 40;
    float currentSpeed = 0;
    bool isNeedMove = false;
    bool isNeedAddSpeed = false;
    bool isNeedMinusSpeed = false;
    bool isAccelerating = false;
    bool isPortalDoos = false;
    std::shared_ptr<Material> ropeMaterial;
    Vector2 ropeOffset;
    float ropeOffsetIntensity = 0.4f;
    Event<UpdateScoreType, int> ScoreChangeEvent;
    Ref<Transform> magmatTrans;
    bool isCanMagmaMove = false;
    float magmaMoveSpeed = 0.7f;
    float magmaUpLimit = 26;
    float magmaDownLimit = 11;
    bool isPlayMagmaSound = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    float CurrentSpeed() const { return currentSpeed; }
    void SetCurrentSpeed(float value);
    bool IsNeedMove() const { return isNeedMove; }
    void SetIsNeedMove(bool value);
    bool IsCanManmaMove() const { return isCanMagmaMove; }
    void SetIsCanManmaMove(bool value) { isCanMagmaMove = value; }

    void StartAndStopMove(int moveState);
    void MagmaCommonDeath(bool isMagMove);
    void HeartReviveMagmaMove();

    Routine WaitMinusSpeed();
    // Ends ride number `ride` when its time is up, if that ride is still the one running.
    Routine WaitToolDoorOverSpeed(int ride);
    Routine WaitMinusSpeed_MagmaRevive();
    Routine WaitResetMagmaSpeed();

private:
    // Counts the portal rides started, so a ride's timer never ends a later ride.
    int portalRide_ = 0;
    void AddSpeedDampFun();
    void MinusSpeedDampFun();
    void Move();
    void RopeMaterialMove();
    void MagmaMove();
    void PlayMagmaSound(bool play);
    // The building root's height in whole metres, truncated towards zero.
    int TruncatedHeight() const;

    static inline BuildMove* instance = nullptr;
    // Last distance written to the trace, which follows every whole-metre change.
    int lastTracedScore_ = 0;
};

}  // namespace vantrell
