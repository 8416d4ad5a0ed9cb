// Hearts, the deadly contacts, the death sequence and what the character does at a revive,
// including the escape jump after a magma death.
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"
#include "game/BuildMove.h"
#include "game/GameController.h"
#include "platform/GameBridge.h"
#include "player/PlayerController1.h"
#include "player/ToolAni.h"
#include "ui/InGamePanel.h"
#include "ui/UIManager.h"
#include "world/GeneratePath.h"
#include "ui/PanelNames.h"

namespace vantrell {

namespace {
// Drifting slowly away from the wall once the rope is cut.
constexpr Vector3 kDeathDrift{0, 0, -2};
constexpr float kDeathAniDelay = 0.3f;
constexpr float kOverPanelDelay = 1.2f;
constexpr float kMagmaReviveDelay = 0.5f;
// Groups per theme in the analytics of where runs end.
constexpr int kGroupsPerTheme = 10;

void HudUseHeart() {
    if (InGamePanel* hud = InGamePanel::Instance()) hud->OnClickUseOneHeart();
}

void ShowPanel(Engine& engine, std::string_view name, bool show) {
    if (UIManager* ui = UIManager::Instance(engine)) {
        ui->ShowHidePanel(name, show ? 1 : 0, 3);
        return;
    }
    // The death sequence goes on without the panels; the run stays over.
    Log::Errorf("UIManager missing: panel \"{}\" not {}", name, show ? "opened" : "closed");
}
}  // namespace

// ---------------------------------------------------------------- hearts and deadly contacts

bool PlayerController1::HandleHeartPickup(Transform* heartTrans) {
    if (heartTrans->childCount() >= 2) ShowChildrenAndMoveOut(heartTrans, {0});
    if (totalGetHeartNum >= reviveHeartNum || lastTouchHeart.get() == heartTrans->gameObject()) return false;
    totalGetHeartNum += 1;
    currentHeartNum += 1;
    if (totalGetHeartNum == reviveHeartNum) {
        // The limit is reached for this run: no more hearts on the path, the ones laid go.
        if (GeneratePath* path = GeneratePath::Instance()) {
            path->SetHeartBoolValue(true);
            path->HideHeartTool(heartTrans);
        }
    }
    if (InGamePanel* hud = InGamePanel::Instance()) hud->TriggerTool(InGamePanel::kHeartContainer);
    PlaySound(SoundEffects::GetTool);
    if (ToolAni* look = heartTrans->gameObject()->GetComponentInChildren<ToolAni>()) look->FlyAni(toolFlyTargetTrans.get());
    lastTouchHeart = heartTrans->gameObject();
    EmitHeart("gained");
    return true;
}

void PlayerController1::HandleDeadlyContact(Transform* other, bool isMagma) {
    if (isToolOverInvincibleState || isInAcceleState || isInPortalDoorState || isInDunTool) return;
    if (currentHeartNum <= 0) {
        PlayerCommonDeath(other, isMagma);
        return;
    }
    if (!isMagma) {
        PlaySound(SoundEffects::HeartRevive);
        currentHeartNum -= 1;
        HudUseHeart();
        EmitHeart("spent");
        if (other && other->childCount() >= 1) {
            ShowChildrenAndMoveOut(other, {0});
            other->gameObject()->SetActive(false);
        }
        // Only the bounce flag: the jump limit and the count stay where they are.
        isInTool_Pop = false;
        return;
    }
    // The magma escape: a short boost away from the magma, ended by ResetPreState.
    currentHeartNum -= 1;
    HudUseHeart();
    EmitHeart("spent");
    isInTool_Pop = false;
    StartMagmaEscape();
}

void PlayerController1::PlayerCommonDeath(Transform* other, bool isMagma) {
    if (magnet_effect) magnet_effect->SetActive(false);
    isCanMove = true;
    isInMagnetTool = false;
    isCanCollsionBuilding = true;
    if (GameController* game = GameController::Instance()) {
        game->SetGameState(GameController::kGameDead);
    } else {
        Log::Error("GameController missing at death");
    }
    // Whatever the controller did, the character is dead from here on.
    gameState = GameController::kGameDead;
    engine().Emit(TraceEvent("death").Add("cause", isMagma ? "Magmat" : "Thorn").Add("distance", Distance()));
    if (GameController* game = GameController::Instance()) game->Death_ChangeRopeState();
    SetBodyVelocity(kDeathDrift);
    if (!isMagma) {
        if (other) other->gameObject()->SetActive(false);
        if (BuildMove* world = BuildMove::Instance()) world->MagmaCommonDeath(false);
    } else {
        isMagmaRevive = true;
    }
    ShowPanel(engine(), panels::kInGamePanel, false);
    StartCoroutine(WaitShowOverPanel());
    PlaySound(SoundEffects::Death);
    if (GameBridge* bridge = GameBridge::Instance())
        bridge->OnClickTriggerEvent("A_结束位置", ThemeParameter(groupIndex));
}

// ---------------------------------------------------------------- revive

void PlayerController1::ResetState() {
    engine().Emit(TraceEvent("revive"));
    isCanCollsionBuilding = true;
    isCanApplyForce = true;
    isCanMove = true;
    ConstantForceControl(true);
    isCanPlayPopAni = true;
    PlayIdleAni();
    isToolOverInvincibleState = true;
    if (BuildMove* world = BuildMove::Instance()) world->MagmaCommonDeath(true);
    StartCoroutine(WaitCancelInvincibleState());
    if (isMagmaRevive) MagmaCommonRevive();
}

void PlayerController1::MagmaCommonRevive() {
    PlayJumpAni();
    isMagmaRevive = false;
    StartCoroutine(WaitMagmaRevive());
}

std::string PlayerController1::ThemeParameter(int group) {
    return fmt::format("主题{}", group / kGroupsPerTheme + 1);
}

void PlayerController1::StartMagmaEscape() {
    SetBodyKinematic(true);
    PlayAcceleEffect(true);
    if (BuildMove* world = BuildMove::Instance()) world->StartAndStopMove(BuildMove::kMoveMagmaEscape);
    isInAcceleState = true;
}

void PlayerController1::EmitHeart(const char* action) {
    engine().Emit(TraceEvent("heart").Add("action", action).Add("held", currentHeartNum));
}

int PlayerController1::Distance() const {
    BuildMove* world = BuildMove::Instance();
    if (!world) return 0;
    float y = world->transform()->position().y;
    if (!std::isfinite(y) || std::abs(y) > 2e9f) return 0;
    return int(std::trunc(y));
}

// ---------------------------------------------------------------- timed routines

Routine PlayerController1::WaitShowOverPanel() {
    co_await WaitForSeconds(kDeathAniDelay);
    PlayDeathAni();
    co_await WaitForSeconds(kOverPanelDelay);
    ShowPanel(engine(), panels::kOverPanel, true);
}

Routine PlayerController1::WaitMagmaRevive() {
    co_await WaitForSeconds(kMagmaReviveDelay);
    StartMagmaEscape();
}

}  // namespace vantrell
