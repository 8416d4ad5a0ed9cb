// The six power-up tools on the character's side: what each pickup does to the character, the
// world mover, the HUD and the path, and the short invincibility after a boost or a portal.
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Engine.h"
#include "game/BuildMove.h"
#include "player/PlayerController1.h"
#include "player/ToolAni.h"
#include "ui/InGamePanel.h"
#include "world/GeneratePath.h"
#include "world/RoadItem.h"

namespace vantrell {

namespace {
// Back towards the wall when a ride or a boost ends.
constexpr Vector3 kBackToWall{0, 0, 10};
// World units above the character: InstiateToolDoor adds it to the character's position, so with
// the character at y = 10 the door appears at y = 13.
constexpr Vector3 kExitDoorOffset{0, 3, 0};
constexpr float kExitDoorScale = 1.4f;
constexpr float kExitDoorSeconds = 3;
// Counted from the moment an exit ends the ride. The door made by InstiateToolDoor has its own,
// shorter life, kExitDoorSeconds.
constexpr float kPortalExitSeconds = 4;

void HudTool(int index) {
    if (InGamePanel* hud = InGamePanel::Instance()) hud->TriggerTool(index);
}

void WorldMove(int moveState) {
    if (BuildMove* world = BuildMove::Instance()) world->StartAndStopMove(moveState);
}

void SetShown(const Ref<GameObject>& obj, bool shown) {
    if (GameObject* o = obj.get()) o->SetActive(shown);
}

// A collected tool's look flies to the HUD.
void FlyLook(Transform* pickup, Transform* target) {
    if (ToolAni* look = pickup->gameObject()->GetComponentInChildren<ToolAni>()) look->FlyAni(target);
}
}  // namespace

// ---------------------------------------------------------------- pickups

bool PlayerController1::HandleAccelePickup(Transform* pickupTrans) {
    // The pickup is hidden only when it had a child 1 to leave behind; with fewer than two
    // children it stays as it is and the boost starts all the same.
    if (pickupTrans->childCount() >= 2) {
        ShowChildrenAndMoveOut(pickupTrans, {1});
        pickupTrans->gameObject()->SetActive(false);
    }
    TriggerAcceleTool(pickupTrans);
    // From here the dispatcher ignores further boost, portal, pop and bomb pickups, Gold2 blocks
    // are taken by trigger, and deadly contacts do nothing until ResetPreState clears the flag.
    isInAcceleState = true;
    SetShown(checkTriggerGold2WithAddStateObj, true);
    PlaySound(SoundEffects::GetTool);
    return true;
}

bool PlayerController1::HandleDunPickup(Transform* pickupTrans) {
    if (pickupTrans->childCount() >= 2) ShowChildrenAndMoveOut(pickupTrans, {1});
    // With the box off, this pickup cannot be entered a second time while it is still in the
    // world.
    if (auto* box = pickupTrans->gameObject()->GetComponent<BoxCollider>()) box->SetEnabled(false);
    if (isInDunTool) {
        // Consumed without effect: the running shield is not extended.
        pickupTrans->gameObject()->SetActive(false);
        // False keeps the dispatcher from tracing a pickup. Because a repeat stops here, pickups
        // start no second WaitResetDunTool while the first is running.
        return false;
    }
    PlaySound(SoundEffects::GetTool);
    TriggerDunTool();
    FlyLook(pickupTrans, toolFlyTargetTrans.get());
    return true;
}

bool PlayerController1::HandleMagnetPickup(Transform* pickupTrans) {
    if (pickupTrans->childCount() >= 2) ShowChildrenAndMoveOut(pickupTrans, {1});
    if (auto* box = pickupTrans->gameObject()->GetComponent<BoxCollider>()) box->SetEnabled(false);
    // Same rule as the shield: a second magnet is used up, and the running one keeps its original
    // end time.
    if (isInMagnetTool) {
        pickupTrans->gameObject()->SetActive(false);
        return false;
    }
    PlaySound(SoundEffects::GetTool);
    TriggerMagnetTool();
    FlyLook(pickupTrans, toolFlyTargetTrans.get());
    return true;
}

bool PlayerController1::HandlePortalPickup(Transform* pickupTrans) {
    PlaySound(SoundEffects::GetTool);
    // This flag marks the ride as running; ToolDoorOver and TriggerDoorExitTool both do nothing
    // without it.
    isInPortalDoorState = true;
    SetShown(checkTriggerGold2WithAddStateObj, true);
    // The door itself stays in the world.
    TriggerPortalDoorTool(pickupTrans);
    return true;
}

bool PlayerController1::HandlePopPickup(Transform* pickupTrans) {
    TriggerTool_Pop();
    // The dispatcher still needs the tag for its trace after this, which is why it works on a
    // copy.
    engine().Destroy(pickupTrans->gameObject());
    return true;
}

bool PlayerController1::HandleBombPickup(Transform* pickupTrans) {
    PlaySound(SoundEffects::GetTool);
    TriggerBombTool(pickupTrans);
    return true;
}

// ---------------------------------------------------------------- tools

void PlayerController1::TriggerAcceleTool(Transform* /*parent*/) {
    HudTool(InGamePanel::kAcceleContainer);
    // A kinematic body is not moved by forces or contacts, so the character holds still while the
    // world mover does the travelling.
    SetBodyKinematic(true);
    PlayAcceleEffect(true);
    WorldMove(BuildMove::kMoveBoost);
}

void PlayerController1::TriggerDunTool() {
    HudTool(InGamePanel::kDunContainer);
    PlayDunEffect(true);
    isInDunTool = true;
    StartCoroutine(WaitResetDunTool());
}

void PlayerController1::TriggerMagnetTool() {
    HudTool(InGamePanel::kMagnetContainer);
    PlayMagnetEffect(true);
    isInMagnetTool = true;
    StartCoroutine(WaitResetMagnetTool());
}

// Sets up only the look, the world speed and the body. The ride flag and the extra pickup object
// belong to HandlePortalPickup, and LeavePortal undoes both.
void PlayerController1::TriggerPortalDoorTool(Transform* /*doorTrans*/) {
    SetShown(portal_effect, true);
    if (playerSkin) playerSkin->SetEnabled(false);
    WorldMove(BuildMove::kMovePortal);
    SetBodyKinematic(true);
}

void PlayerController1::ToolDoorOver() {
    // Only a ride that is still running ends here; the world mover calls this for the ride it
    // started, and an exit may have ended it already.
    if (!isInPortalDoorState) return;
    // Must come before the velocity below: it makes the body dynamic again, and a kinematic body
    // would not swing back on a set velocity. It also clears the ride flag, so a later exit
    // contact returns early.
    LeavePortal();
    WorldMove(BuildMove::kMovePortalEnd);
    PlayAcceleEffect(false);
    SetShown(portal_effect, false);
    SetBodyVelocity(kBackToWall);
    StartToolOverInvincibility();
    InstiateToolDoor();
}

void PlayerController1::TriggerDoorExitTool(Transform* doorExitTrans) {
    // An exit left outside a ride (after the ride's time ran out, or during a boost) must not
    // end anything: its portal end would stop the world under a boost.
    if (!isInPortalDoorState) return;
    LeavePortal();
    // The routine also stops the world and the boost effect, before its wait, which is why neither
    // call appears here as it does in ToolDoorOver.
    if (doorExitTrans) StartCoroutine(WaitDestroyPortalDoor(doorExitTrans->gameObject()));
    SetShown(portal_effect, false);
    SetBodyVelocity(kBackToWall);
    StartToolOverInvincibility();
}

void PlayerController1::TriggerTool_Pop() {
    isInTool_Pop = true;
    // Negative z leads away from the wall, so the limit moves outwards, by 2.4 with the default
    // limitMoveDis.
    if (limitTrans) limitTrans->TranslateWorld({0, 0, -limitMoveDis});
}

void PlayerController1::TriggerBombTool(Transform* bombTrans) {
    // Child 2 stays with the bomb.
    if (bombTrans->childCount() >= 1) ShowChildrenAndMoveOut(bombTrans, {0, 1, 3});
    bombTrans->gameObject()->SetActive(false);
    // The bomb is hidden rather than destroyed, so its transform is still valid for this call.
    if (GeneratePath* path = GeneratePath::Instance()) path->DestroySomeTools(bombTrans);
}

// Ends a boost, whether from a pickup or from the magma escape. Invincibility is raised in the
// same call that drops the boost flag, so HandleDeadlyContact finds one of the two set throughout.
void PlayerController1::ResetPreState() {
    SetBodyKinematic(false);
    PlayAcceleEffect(false);
    isToolOverInvincibleState = true;
    isInAcceleState = false;
    StartCoroutine(WaitCancelInvincibleState());
    SetBodyVelocity(kBackToWall);
    SetShown(checkTriggerGold2WithAddStateObj, false);
}

void PlayerController1::HandleMagnetTool(RoadItem* item) {
    // Repeated touches of one item count once: with contacts 7, 7, 8 the magnet acts on 7, skips
    // the second 7, then acts on 8.
    if (!item || item->numIndex == currentRoadIndex) return;
    item->MagnetTool(magnetCenterPoint.get());
    currentRoadIndex = item->numIndex;
}

void PlayerController1::InstiateToolDoor() {
    GeneratePath* path = GeneratePath::Instance();
    // The exit door hangs under the path's first child. Without that, or without the template, the
    // ride has still ended properly and only the door is left out.
    Transform* parent = path ? path->transform()->GetChild(0) : nullptr;
    if (!parent || !toolDoorDownPrefab) {
        Log::Error("资源加载错误：no place or template for the portal's exit door");
        return;
    }
    GameObject* door = engine().Instantiate(toolDoorDownPrefab.get(), parent);
    if (!door) return;
    door->transform()->SetPosition(transform()->position() + kExitDoorOffset);
    door->transform()->SetLocalScale({kExitDoorScale, kExitDoorScale, kExitDoorScale});
    StartCoroutine(WaitDestroySelf(door));
}

void PlayerController1::PlayAcceleEffect(bool isPlayAcceleAni) { SetShown(accelerate_effect, isPlayAcceleAni); }

void PlayerController1::PlayMagnetEffect(bool isPlayMagnetEffect) { SetShown(magnet_effect, isPlayMagnetEffect); }

// The shield and the invincibility window share one effect object. With the default times, a
// shield taken at second 0 and a boost ending at second 3 give a window that closes at second 5,
// yet the effect stays on until second 8.
void PlayerController1::PlayDunEffect(bool isPlayDunEffect) {
    // The end of an invincibility window leaves the shield's own effect on.
    if (isPlayDunEffect)
        SetShown(dun_effect, true);
    else if (!isInDunTool)
        SetShown(dun_effect, false);
}

void PlayerController1::ShowChildrenAndMoveOut(Transform* pickup, std::initializer_list<int> indexes) {
    // Taken first: moving one out renumbers the ones after it.
    std::vector<Transform*> children;
    // For the bomb's {0, 1, 3}, moving child 0 out at once would turn the old child 2 into child
    // 1, and the wrong one would leave.
    for (int i : indexes)
        if (Transform* c = pickup->GetChild(i)) children.push_back(c);
    for (Transform* c : children) {
        c->gameObject()->SetActive(true);
        c->SetParent(pickup->parent());
    }
}

void PlayerController1::SetBodyKinematic(bool isKinematic) {
    if (rigi) rigi->isKinematic = isKinematic;
}

// The part both ways out of a ride have in common. The portal effect, the world's speed, the push
// to the wall and the invincibility are left to the callers.
void PlayerController1::LeavePortal() {
    SetShown(checkTriggerGold2WithAddStateObj, false);
    isInPortalDoorState = false;
    if (playerSkin) playerSkin->SetEnabled(true);
    SetBodyKinematic(false);
}

void PlayerController1::StartToolOverInvincibility() {
    isToolOverInvincibleState = true;
    StartCoroutine(WaitCancelInvincibleState());
}

// ---------------------------------------------------------------- timed routines

Routine PlayerController1::WaitResetDunTool() {
    co_await WaitForSeconds(dunTool_time);
    // Cleared before the call below, because PlayDunEffect(false) leaves the effect on while this
    // flag is set.
    isInDunTool = false;
    PlayDunEffect(false);
}

Routine PlayerController1::WaitResetMagnetTool() {
    co_await WaitForSeconds(magnetTool_time);
    isInMagnetTool = false;
    PlayMagnetEffect(false);
    // Forgets the last item, so the next magnet can act even on the item this one handled last.
    currentRoadIndex = -1;
}

Routine PlayerController1::WaitCancelInvincibleState() {
    // The window borrows the shield's effect to show that the character cannot be hurt, for 2
    // seconds by default.
    PlayDunEffect(true);
    co_await WaitForSeconds(invincibleTime);
    isToolOverInvincibleState = false;
    PlayDunEffect(false);
}

Routine PlayerController1::WaitDestroyPortalDoor(Ref<GameObject> obj) {
    Log::Info("传送门结束后——4——停止背景移动");
    WorldMove(BuildMove::kMovePortalEnd);
    PlayAcceleEffect(false);
    co_await WaitForSeconds(kPortalExitSeconds);
    // The reference is read again after the wait, since the door may have gone with its piece of
    // path in the meantime.
    if (GameObject* o = obj.get()) engine().Destroy(o);
}

Routine PlayerController1::WaitDestroySelf(Ref<GameObject> obj) {
    co_await WaitForSeconds(kExitDoorSeconds);
    if (GameObject* o = obj.get()) engine().Destroy(o);
}

}  // namespace vantrell
