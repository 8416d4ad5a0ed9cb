/*
 * Dresses the run in its stored skins, then drives it through intro, death and revive.
 * ChangeCiniCamera1 starts the intro coroutine, which fades a mask, swaps menu objects for run
 * objects behind it and sets the state to playing. State changes are written to gameState first
 * and then announced through GameStateChange, which feeds both the trace and the subscribers.
 * Death_ChangeRopeState stores the position that Revive later reads, so the two belong together in
 * that order.
 */
#include "game/GameController.h"

#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RopeRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/tween/TweenManager.h"
#include "game/BuildMove.h"
#include "platform/AudioManager.h"
#include "player/PlayerController1.h"
#include "player/RopeClone_Control.h"

namespace vantrell {

namespace {
constexpr int kTargetFrameRate = 60;
// Rope ids 0-4 are textured, 5-9 plain colours.
constexpr int kTexturedRopeCount = 5;
// Five textured ids plus the five slots of ropeColorArray; the three numbers must change together,
// because ChangeRopeSkin indexes the array with id minus 5.
constexpr int kRopeIdCount = 10;
// The character faces the wall when it hangs on the rope.
constexpr Vector3 kReviveEuler{0, -90, 0};
}  // namespace

// ---------------------------------------------------------------- hooks

void GameController::Awake() {
    engine().time().SetTargetFrameRate(kTargetFrameRate);
    instance = this;
}

void GameController::Start() {
    // The configured joint only says which object to look on; the joint used is that object's first.
    if (FixedJoint* configured = playerFixedJoint.get())
        playerFixedJoint = configured->gameObject()->GetComponent<FixedJoint>();
    // The stored ids are checked against the available counts before they are read back and put
    // on. Without GameData the character and the rope keep the look the scene gave them.
    if (GameData* data = GameData::Instance()) {
        data->CheckSelectedSkinIds(int(playerTexList.size()), kRopeIdCount);
        ChangePlayerSkin(data->currentClothId);
        ChangeRopeSkin(data->currentRopeId);
        Log::Infof("GameController: the run wears cloth {} and rope {}", data->currentClothId, data->currentRopeId);
    }
}

void GameController::OnDestroy() {
    // Cleared only by its owner, so a controller destroyed after its successor's Awake does not
    // wipe the successor's entry.
    if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------- properties

void GameController::SetGameState(int value) {
    gameState = value;
    GameStateChange(value);
}

// ---------------------------------------------------------------- operations

void GameController::GameStateChange(int) {
    // The argument is ignored and the field is reported, so gameState has to be written before
    // this call, as SetGameState, Revive and the intro do.
    engine().Emit(TraceEvent("state").Add("value", gameState));
    GameStateEvent.Invoke(StateType::GameState);
}

void GameController::UpdateData(int scoreTem, int coinNumTem) {
    // Both values are new totals that replace the old ones, not amounts to add.
    score = scoreTem;
    coinNum = coinNumTem;
}

void GameController::ChangeCiniCamera1() {
    if (ciniCamera0) ciniCamera0->SetActive(false);
    if (ciniCamera1) ciniCamera1->SetActive(true);
    StartCoroutine(WaitPlayJumpAni());
}

void GameController::ChangeSceneObjActiveState(bool isActive) {
    // The two lists are paired by index: entry 2 of startList goes as entry 2 of gameList gets the
    // opposite state. A menu object is destroyed whichever way the flag points, and its entry is
    // emptied, so a second call finds no menu object but still switches the gameList partners.
    for (std::size_t i = 0; i < startList.size(); ++i) {
        if (GameObject* menuObj = startList[i].get()) {
            menuObj->SetActive(isActive);
            engine().Destroy(menuObj);
        }
        startList[i] = nullptr;
        if (i < gameList.size() && gameList[i]) gameList[i]->SetActive(!isActive);
    }
}

void GameController::ChangePlayerSkin(int index) {
    // The range is tested while the index is still signed; a negative id cast to size_t would
    // become a huge subscript.
    if (index < 0 || index >= int(playerTexList.size())) {
        Log::Warningf("GameController: cloth {} is not among the {} cloth textures; the cloth stays", index,
                      playerTexList.size());
        return;
    }
    if (!playerMesh) return;
    // The character's own material instance, so nothing else that shares the skin changes.
    if (MaterialPtr m = playerMesh->material()) m->mainTexture = playerTexList[std::size_t(index)];
}

int GameController::WearableRopeCount() const {
    // The plain ropes always have their colour; the textured ones need their texture.
    return int(ropeTexList.size()) >= kTexturedRopeCount ? kRopeIdCount : int(ropeTexList.size());
}

void GameController::ChangeRopeSkin(int index) {
    bool textured = index >= 0 && index < kTexturedRopeCount && index < int(ropeTexList.size());
    bool plain = index >= kTexturedRopeCount && index < kRopeIdCount;
    if (!textured && !plain) {
        Log::Warningf("GameController: rope {} has no texture or colour; the rope stays", index);
        return;
    }
    if (!ropeMater) return;
    if (plain) {
        // The old texture has to go, or it would show through the plain colour. Rope 7, for
        // example, takes colour slot 2.
        ropeMater->mainTexture = nullptr;
        ropeMater->color = ropeColorArray[std::size_t(index - kTexturedRopeCount)];
    } else {
        ropeMater->mainTexture = ropeTexList[std::size_t(index)];
        // White leaves the texture untinted after a plain rope has coloured the same material.
        ropeMater->color = Color::White();
    }
}

void GameController::ChangeSceneEffect(int type, bool isHideState) {
    if (type < 1 || type > 5) return;
    // Types 1 to 3 sound the upward wind, 4 and 5 the downward one, so type 4 uses slot 3 and
    // Wind_Down. Despite its name, a true isHideState shows the effect and starts the loop: it
    // reaches PlaySpecialBGM as playState 1, and false as 0, which pauses.
    SoundEffects sound = type <= 3 ? SoundEffects::Wind_Up : SoundEffects::Wind_Down;
    std::size_t slot = std::size_t(type - 1);
    if (slot < sceneEffectList.size() && sceneEffectList[slot]) sceneEffectList[slot]->SetActive(isHideState);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySpecialBGM(sound, isHideState);
}

void GameController::Death_ChangeRopeState() {
    SetUpperRopeShown(false);
    if (ropeDownRopeRender) ropeDownRopeRender->SetEnabled(false);
    // Read once, so the drop point and revivePos get the same spot even if the character moves
    // later in this method.
    Vector3 at = playerTrans ? playerTrans->position() : Vector3{};
    if (dropPoint) {
        dropPoint->transform()->SetPosition(at);
        dropPoint->SetActive(true);
    }
    // The character now hangs from the anchor where it died.
    if (playerFixedJoint) playerFixedJoint->connectedBody = dropPoint ? dropPoint->GetComponent<Rigidbody>() : nullptr;
    revivePos = at;
    if (RopeClone_Control* rope = RopeClone_Control::Instance()) rope->HandleDeath();
    if (BuildMove* mover = BuildMove::Instance()) mover->StartAndStopMove(BuildMove::kMoveStop);
    if (PlayerController1* player = PlayerController1::Instance()) {
        player->SetIsCanMove(false);
        player->ConstantForceControl(false);
    }
}

// Undoes Death_ChangeRopeState step by step: ropes visible, character back at revivePos, joint
// moved from the drop point to the rope, and only then the drop point switched off.
void GameController::Revive() {
    gameState = kGamePlaying;
    GameStateChange(kGamePlaying);
    SetUpperRopeShown(true);
    if (ropeDownRopeRender) ropeDownRopeRender->SetEnabled(true);
    if (playerTrans) {
        playerTrans->SetPosition(revivePos);
        playerTrans->SetLocalEulerAngles(kReviveEuler);
    }
    if (playerFixedJoint) {
        // The character hangs from the rope's first child, not from the rope object itself;
        // without a child the joint is left with no connected body.
        Transform* link = ropeUpObj && ropeUpObj->transform()->childCount() > 0 ? ropeUpObj->transform()->GetChild(0)
                                                                               : nullptr;
        playerFixedJoint->connectedBody = link ? link->gameObject()->GetComponent<Rigidbody>() : nullptr;
    }
    if (dropPoint) dropPoint->SetActive(false);
    if (RopeClone_Control* rope = RopeClone_Control::Instance()) rope->HandleRevive();
    if (PlayerController1* player = PlayerController1::Instance()) player->ResetState();
}

void GameController::SetUpperRopeShown(bool shown) {
    if (!ropeUpObj) return;
    if (auto* look = ropeUpObj->GetComponent<Renderer>()) look->SetEnabled(shown);
    // Hidden, the upper rope also freezes where it is.
    if (auto* body = ropeUpObj->GetComponent<Rigidbody>()) body->isKinematic = !shown;
}

void GameController::FadeStartMask(float alpha, float duration) {
    SpriteRenderer* sprite = startMask ? startMask->GetComponent<SpriteRenderer>() : nullptr;
    if (!sprite) return;
    // The getter reads the sprite's current alpha, so a fade begins from whatever the mask shows
    // rather than from a fixed value.
    engine().tweens().To(
        sprite, [sprite] { return sprite->color.a; }, [sprite](float a) { sprite->color.a = a; }, alpha, duration);
}

// ---------------------------------------------------------------- timed routines

Routine GameController::WaitPlayJumpAni() {
    // Each step is placed on the intro's own timeline, so frame lengths never add up to drift.
    const double start = engine().time().time();
    // Waits only for what is left until the mark. If the step at 1.0 resumes at 1.03, the wait for
    // 1.2 is 0.17 seconds instead of 0.2.
    auto at = [this, start](double t) { return WaitForSeconds(start + t - engine().time().time()); };

    co_await at(0.5);
    FadeStartMask(1, 0.5f);
    co_await at(1.0);
    // The half-second fade begun at 0.5 is due to end now, so the opaque mask covers the swap from
    // menu to run objects.
    ChangeSceneObjActiveState(false);
    FadeStartMask(0, 2);
    co_await at(1.2);
    // Looked up after the wait and tested, since the player may have gone while the coroutine was
    // suspended.
    if (PlayerController1* player = PlayerController1::Instance()) {
        player->PlayJumpAni();
        player->PlayStandEffect(false);
    }
    // A state already written (dead, or started by the restart's auto start) is never overwritten.
    if (gameState == kGameNotStarted) {
        gameState = kGamePlaying;
        GameStateChange(kGamePlaying);
    }
    co_await at(2.9);
    GameData* data = GameData::Instance();
    if (data && data->IsFirstPlayGame() == 1)
        if (BuildMove* mover = BuildMove::Instance()) mover->SetIsCanManmaMove(true);
    if (startMask) engine().Destroy(startMask.get());
}

}  // namespace vantrell
