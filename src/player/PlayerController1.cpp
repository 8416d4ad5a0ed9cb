// The character's start-up, its copy of the game state, the kick cycle against the wall, the
// touch entry points and the group bookkeeping that keeps the building face growing.
#include "player/PlayerController1.h"

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Engine.h"
#include "game/BuildMove.h"
#include "game/GameController.h"
#include "platform/AudioManager.h"
#include "player/CameraController.h"
#include "world/GeneratePath.h"
#include "world/RoadItem.h"

namespace vantrell {

namespace {
// Towards the wall at start-up.
constexpr Vector3 kStartVelocity{0, 0, 10};
}  // namespace

// ---------------------------------------------------------------- hooks

void PlayerController1::Awake() { instance = this; }

void PlayerController1::Start() {
    audioInstance = AudioManager::Instance();
    rigi = GetComponent<Rigidbody>();
    playerAni = GetComponent<Animator>();
    SetBodyVelocity(kStartVelocity);
    isNeedCheckGenerate = false;
    GameController* gc = GameController::Instance();
    // gameState is a copy refreshed through this event. OnDestroy must take the handler off again,
    // or the controller would call a dead component.
    if (gc) gc->GameStateEvent.Add(this, &PlayerController1::HandleGameStateChangeEvent);
    // ResetLimitTrans puts the limit back here once the pops are used up.
    if (Transform* limit = limitTrans.get()) oriVec_LimitTrans = limit->position();
    if (gc) {
        dunTool_time = gc->dunTool_time;
        magnetTool_time = gc->magnetTool_time;
        reviveHeartNum = gc->reviveNum;
    }
}

void PlayerController1::Update() {
    if (isNeedCheckGold2Pos) CheckGold2CheckPoint();
}

void PlayerController1::OnDestroy() {
    if (GameController* gc = GameController::Instance())
        gc->GameStateEvent.Remove(this, &PlayerController1::HandleGameStateChangeEvent);
    if (instance == this) instance = nullptr;
}

bool PlayerController1::OnMessage(std::string_view method, std::string_view /*arg*/) {
    // The character's animation clips call these at their frames.
    if (method == "FinishJumeAni") {
        // The strings must match the event names in the clips, odd spelling included. This one
        // re-arms the kick cycle; without it the next wall touch would be ignored.
        FinishJumeAni();
    } else if (method == "AddForce_ParamsControl") {
        AddForce_ParamsControl();
    } else if (method == "PlaySpace") {
        PlaySpace();
    } else if (method == "PlayJumpSound") {
        PlayJumpSound();
    } else {
        return false;
    }
    return true;
}

void PlayerController1::OnCollisionExit(const Collision& collision) {
    // Leaving the wall may re-arm the force early; the touch itself stays blocked until the
    // jump animation has finished.
    if (!IsActiveState()) return;
    GameObject* other = CollisionObject(collision);
    if (other && other->CompareTag("Building") && !isCanApplyForce) isCanApplyForce = true;
}

// ---------------------------------------------------------------- touch and animation

void PlayerController1::InTouch() {
    // isCanMove is false from the kick until FinishJumeAni, so a finger held through the jump does
    // not restart the world that AddForce stopped.
    if (!IsActiveState() || !isCanMove) return;
    if (BuildMove* world = BuildMove::Instance()) world->StartAndStopMove(BuildMove::kMoveRun);
}

void PlayerController1::TouchOver() {
    if (!IsActiveState()) return;
    if (BuildMove* world = BuildMove::Instance()) world->StartAndStopMove(BuildMove::kMoveBrake);
}

void PlayerController1::ConstantForceControl(bool isNeedConstantForce) {
    if (ConstantForce* force = playerConstance.get()) force->SetEnabled(isNeedConstantForce);
}

void PlayerController1::PlayJumpAni() { SetAnimatorTrigger("Tri_Jump"); }
void PlayerController1::PlayIdleAni() { SetAnimatorTrigger("Tri_Idle"); }
void PlayerController1::PlaySpaceAni() { SetAnimatorTrigger("Tri_Space"); }
void PlayerController1::PlayDeathAni() { SetAnimatorTrigger("Tri_Death"); }

void PlayerController1::PlayStandEffect(bool isHide) {
    // Despite its name the argument says whether the effect is shown.
    if (GameObject* effect = standEffect.get()) effect->SetActive(isHide);
}

void PlayerController1::PlayBounceUpEffect() {
    if (ParticleSystem* dust = bounceUp_effect.get()) dust->Play();
}

void PlayerController1::HandleGameStateChangeEvent(StateType type) {
    if (type != StateType::GameState) return;
    if (GameController* gc = GameController::Instance()) gameState = gc->GameState();
}

// ---------------------------------------------------------------- kick cycle

void PlayerController1::CollisionBuilding(Transform* buildingTrans) {
    // Start of the kick cycle: a wall touch blocks further touches, AddForce stops the world and
    // plays the jump, and FinishJumeAni, called from the clip, throws the body outward and lifts
    // the block. A touch is ignored while the run is inactive or in the portal or acceleration
    // state.
    if (!IsActiveState() || isInPortalDoorState || isInAcceleState || !isCanCollsionBuilding) return;
    isCanCollsionBuilding = false;
    // The wall collider sits on the segment's root, next to its RoadItem.
    if (isInMagnetTool && buildingTrans)
        if (auto* item = buildingTrans->gameObject()->GetComponent<RoadItem>()) HandleMagnetTool(item);
    if (CameraController* camera = CameraController::Instance()) camera->CameraMoveToOrigion();
    AddForce(true, false);
}

void PlayerController1::AddForce(bool isPlayBounceEffect, bool /*isPopTool*/) {
    // Applied before the armed check, so a contact with the force unarmed still scales the speed.
    SetBodyVelocity(BodyVelocity() * kKickKeeps);
    if (!isCanApplyForce) return;
    isCanApplyForce = false;
    // Separate from isCanApplyForce, which OnCollisionExit or a clip event may set again in
    // mid-jump. This flag waits for FinishJumeAni, so the jump is not triggered twice.
    if (isCanPlayPopAni) {
        PlayJumpAni();
        if (isPlayBounceEffect) PlayBounceUpEffect();
        isCanPlayPopAni = false;
    }
    if (BuildMove* world = BuildMove::Instance()) world->StartAndStopMove(BuildMove::kMoveStop);
    isCanMove = false;
}

void PlayerController1::FinishJumeAni() {
    if (isInTool_Pop) {
        // Outward is negative z, opposite to the start velocity towards the wall. The pop tool
        // swaps in its own speed.
        SetBodyVelocity(Vector3(0, 0, -popSpeed_pop));
        currentPopNum += 1;
        // With popCalNum at 3, the finishes count 1, 2, 3. The third still leaves at popSpeed_pop,
        // then zeroes the count and ends the tool, so the fourth uses popSpeed.
        if (currentPopNum >= popCalNum) {
            Log::Info("弹起3次了");
            currentPopNum = 0;
            ResetLimitTrans();
        }
    } else {
        SetBodyVelocity(Vector3(0, 0, -popSpeed));
    }
    // Re-arms together what CollisionBuilding and AddForce cleared. Each flag gates its own part:
    // the jump animation, the wall touch, the force and the finger.
    isCanPlayPopAni = true;
    isCanCollsionBuilding = true;
    isCanApplyForce = true;
    isCanMove = true;
}

void PlayerController1::AddForce_ParamsControl() {
    if (!isCanApplyForce) isCanApplyForce = true;
}

void PlayerController1::PlaySpace() {
    PlaySpaceAni();
    isInTool_Pop = false;
}

void PlayerController1::PlayJumpSound() { PlaySound(SoundEffects::Jump); }

void PlayerController1::ColliderLimit() { SetBodyVelocity(Vector3::Zero()); }

void PlayerController1::ResetLimitTrans() {
    if (Transform* limit = limitTrans.get()) limit->SetPosition(oriVec_LimitTrans);
    isInTool_Pop = false;
}

// ---------------------------------------------------------------- group bookkeeping

void PlayerController1::HandleUpdateGroupIndex(RoadItem* item, bool /*tunnelGenerateTrigger*/,
                                               Transform* collisiontrans) {
    if (!item) return;
    // Each sign counts once.
    if (collisiontrans)
        if (auto* box = collisiontrans->gameObject()->GetComponent<BoxCollider>()) box->SetEnabled(false);
    if (item->groupIndex == groupIndex) {
        // Zero or less counts as not known yet. A group that matches from the outset never passes
        // through the adopting branch below, so its count is taken here.
        if (groupRoadNum <= 0) groupRoadNum = item->groupRoadNum;
        if (isNeedCheckGenerate && item->numIndex >= destroyPathIndexMin) {
            // One drop per adopted group: the flag is set on adoption and spent at the first sign
            // whose numIndex reaches destroyPathIndexMin.
            isNeedCheckGenerate = false;
            DestroySomeRoad(groupRoadNum);
        }
    } else if (numIndex >= generateRoadIndexMin) {
        // A new group: lay one more ahead at once and drop the oldest one sign later. When the
        // test fails the group is not adopted and its next sign tries again.
        GenerateGroupRoad();
        groupRoadNum = item->groupRoadNum;
        groupIndex = item->groupIndex;
        isNeedCheckGenerate = true;
    }
    // Stored last, since the new-group test above needs the index of the sign before this one.
    // With generateRoadIndexMin at 3, a previous index of 3 lets the new group in; after 2 it is
    // refused, and this sign's own index decides the next try.
    numIndex = item->numIndex;
}

void PlayerController1::GenerateGroupRoad() {
    if (GeneratePath* path = GeneratePath::Instance()) path->GenerateGroupPath();
}

void PlayerController1::DestroySomeRoad(int num) {
    if (GeneratePath* path = GeneratePath::Instance()) path->DestroySomeOfRoadList(num);
}

// ---------------------------------------------------------------- helpers

bool PlayerController1::IsActiveState() const {
    // Any value but these two counts as active, so a new state would accept touches and kicks
    // unless it is added here.
    return gameState != GameController::kGameNotStarted && gameState != GameController::kGameDead;
}

void PlayerController1::SetAnimatorTrigger(std::string_view trigger) {
    if (Animator* ani = playerAni.get()) ani->SetTrigger(trigger);
}

Vector3 PlayerController1::BodyVelocity() const {
    Rigidbody* body = rigi.get();
    // Without a body the speed reads as zero and SetBodyVelocity does nothing, so the kick code
    // needs no checks of its own.
    return body ? body->velocity : Vector3::Zero();
}

void PlayerController1::SetBodyVelocity(Vector3 v) {
    if (Rigidbody* body = rigi.get()) body->velocity = v;
}

}  // namespace vantrell
