#include "game/BuildMove.h"

#include <cmath>
#include <limits>

#include "engine/render/Material.h"
#include "engine/scene/Engine.h"
#include "game/GameController.h"
#include "platform/AudioManager.h"
#include "player/PlayerController1.h"
#include "world/GenerateBg.h"

namespace vantrell {

namespace {
// How far the magma is pulled down at once when it rides too high above the character.
constexpr float kMagmaPullDown = 6;
// Sound hysteresis: the loop starts below magmaDownLimit and stops only this much above it.
constexpr float kMagmaSoundStopMargin = 1;
// Below this height the magma has fallen far behind the character and stops for good.
constexpr float kMagmaLostHeight = -10;
// The magma sinks at this share of the normal scroll speed.
constexpr float kMagmaSpeedShare = 0.14f;
constexpr float kHeartReviveMagmaSeconds = 3;
}  // namespace

// ---------------------------------------------------------------- hooks

void BuildMove::Awake() { instance = this; }

void BuildMove::Start() {
    magmaMoveSpeed = moveSpeed * kMagmaSpeedShare;
    speedOffset_add_common = moveSpeed * 2;
    speedOffset_add_accele = moveSpeedMax * 2;
    if (ropeMaterial) ropeMaterial->mainTextureOffset = ropeOffset;
    generateBgInstance = GenerateBg::Instance();
    if (GameController* gc = GameController::Instance()) {
        accele_all_time = gc->accele_all_time;
        toolDoor_all_time = gc->doorTool_time;
    }
    lastTracedScore_ = TruncatedHeight();
}

void BuildMove::Update() {
    if (isNeedMove) {
        if (isNeedAddSpeed) AddSpeedDampFun();
        if (isNeedMinusSpeed) MinusSpeedDampFun();
        Move();
    }
    // The trace follows the distance whether or not anything listens to the score.
    int distance = TruncatedHeight();
    if (distance != lastTracedScore_) {
        lastTracedScore_ = distance;
        engine().Emit(TraceEvent("score").Add("value", distance));
    }
    if (ScoreChangeEvent.HasSubscribers()) ScoreChangeEvent.Invoke(UpdateScoreType::common, distance);
    if (isCanMagmaMove) MagmaMove();
}

void BuildMove::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------- properties

void BuildMove::SetCurrentSpeed(float value) {
    currentSpeed = value;
    if (generateBgInstance) generateBgInstance->SetMoveSpeed(value);
}

void BuildMove::SetIsNeedMove(bool value) {
    isNeedMove = value;
    if (generateBgInstance) generateBgInstance->SetMoveState(value);
}

// ---------------------------------------------------------------- operations

void BuildMove::StartAndStopMove(int moveState) {
    switch (moveState) {
        case kMoveRun:
        case kMoveBrake:
        case kMoveStop: {
            if (isAccelerating || isPortalDoos) return;
            const Motion m = Steer({currentSpeed, isNeedMove, isNeedAddSpeed, isNeedMinusSpeed}, moveState);
            // The background hears of what changes: the move for a run or a stop, the speed for a stop.
            if (moveState != kMoveBrake) SetIsNeedMove(m.moving);
            if (moveState == kMoveStop) SetCurrentSpeed(m.speed);
            isNeedAddSpeed = m.adding;
            isNeedMinusSpeed = m.braking;
            break;
        }
        case kMoveBoost:
            SetIsNeedMove(true);
            isAccelerating = true;
            isNeedAddSpeed = true;
            isNeedMinusSpeed = false;
            StartCoroutine(WaitMinusSpeed());
            break;
        case kMovePortal:
            SetIsNeedMove(true);
            isNeedAddSpeed = false;
            isNeedMinusSpeed = false;
            isAccelerating = false;
            isPortalDoos = true;
            SetCurrentSpeed(portal_doorSpeed);
            StartCoroutine(WaitToolDoorOverSpeed(++portalRide_));
            break;
        case kMovePortalEnd:
            // Only a running ride ends; a late portal end must not stop a boost or a magma escape.
            if (!isPortalDoos) return;
            SetIsNeedMove(false);
            SetCurrentSpeed(0);
            isPortalDoos = false;
            break;
        case kMoveMagmaEscape:
            SetIsNeedMove(true);
            isAccelerating = true;
            isNeedAddSpeed = true;
            isNeedMinusSpeed = false;
            StartCoroutine(WaitMinusSpeed_MagmaRevive());
            isCanMagmaMove = true;
            break;
        default:
            break;
    }
}

void BuildMove::MagmaCommonDeath(bool isMagMove) { isCanMagmaMove = isMagMove; }

void BuildMove::HeartReviveMagmaMove() {
    magmaMoveSpeed = -magmaMoveSpeed;
    StartCoroutine(WaitResetMagmaSpeed());
}

void BuildMove::AddSpeedDampFun() {
    const float rate = isAccelerating ? speedOffset_add_accele : speedOffset_add_common;
    const float cap = isAccelerating ? moveSpeedMax : moveSpeed;
    const Ramp ramp = RampUp(currentSpeed, rate, engine().time().deltaTime(), cap);
    SetCurrentSpeed(ramp.speed);
    if (ramp.done) isNeedAddSpeed = false;
}

void BuildMove::MinusSpeedDampFun() {
    const float rate = isAccelerating ? speedOffset_add_accele : speedOffset_add_common * kBrakeFactor;
    const Ramp ramp = RampDown(currentSpeed, rate, engine().time().deltaTime());
    SetCurrentSpeed(ramp.speed);
    if (ramp.done) {
        SetIsNeedMove(false);
        isNeedMinusSpeed = false;
        if (isAccelerating) {
            if (PlayerController1* player = PlayerController1::Instance()) player->ResetPreState();
            isAccelerating = false;
        }
    }
}

void BuildMove::Move() {
    transform()->Translate(Vector3::Up() * FrameTravel(currentSpeed, engine().time().deltaTime()));
    RopeMaterialMove();
}

void BuildMove::RopeMaterialMove() {
    ropeOffset = ropeOffset - Vector2(0, 1) * (currentSpeed * engine().time().deltaTime() * ropeOffsetIntensity);
    if (ropeMaterial) ropeMaterial->mainTextureOffset = ropeOffset;
}

void BuildMove::MagmaMove() {
    Transform* magma = magmatTrans.get();
    if (!magma) return;
    float dt = engine().time().deltaTime();
    if (magma->position().y > magmaUpLimit) magma->SetPosition(magma->position() - Vector3::Up() * kMagmaPullDown);
    magma->Translate(-Vector3::Up() * (magmaMoveSpeed * dt));
    if (isPlayMagmaSound) {
        if (magma->position().y >= magmaDownLimit + kMagmaSoundStopMargin) {
            PlayMagmaSound(false);
            isPlayMagmaSound = false;
        }
        if (magma->position().y < kMagmaLostHeight) isCanMagmaMove = false;
    } else if (magma->position().y < magmaDownLimit) {
        PlayMagmaSound(true);
        isPlayMagmaSound = true;
    }
}

void BuildMove::PlayMagmaSound(bool play) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySpecialBGM(SoundEffects::Magma, play);
}

int BuildMove::TruncatedHeight() const {
    // Truncation towards zero, as a float-to-int conversion does; out-of-range heights saturate
    // rather than being undefined.
    float y = transform()->position().y;
    if (std::isnan(y)) return 0;
    if (y <= -2147483648.0f) return std::numeric_limits<int>::min();
    if (y >= 2147483648.0f) return std::numeric_limits<int>::max();
    return int(std::trunc(y));
}

// ---------------------------------------------------------------- timed routines

Routine BuildMove::WaitMinusSpeed() {
    co_await WaitForSeconds(accele_all_time);
    isNeedMinusSpeed = true;
}

Routine BuildMove::WaitToolDoorOverSpeed(int ride) {
    co_await WaitForSeconds(toolDoor_all_time);
    // The ride may have ended at an exit, and another may have started since.
    if (!isPortalDoos || ride != portalRide_) co_return;
    if (PlayerController1* player = PlayerController1::Instance()) player->ToolDoorOver();
}

Routine BuildMove::WaitMinusSpeed_MagmaRevive() {
    co_await WaitForSeconds(accele_revive_time);
    isNeedMinusSpeed = true;
    isCanMagmaMove = true;
}

Routine BuildMove::WaitResetMagmaSpeed() {
    co_await WaitForSeconds(kHeartReviveMagmaSeconds);
    magmaMoveSpeed = -magmaMoveSpeed;
}

}  // namespace vantrell
