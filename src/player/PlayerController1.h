#pragma once
// The character on its rope. One class, split by concern over several files:
//   PlayerController1.cpp         start-up, state copy, kick cycle, touch, group bookkeeping
//   PlayerController1Contacts.cpp contact dispatchers, coins and Gold2 blocks
//   PlayerController1Tools.cpp    power-up tools and the invincibility after them
//   PlayerController1Hearts.cpp   hearts, death and revive
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "game/StateType.h"
#include "platform/SoundEffects.h"
#include "player/CoinGetType.h"

namespace vantrell {

class Animator;
class AudioManager;
class ConstantForce;
class ParticleSystem;
class RoadItem;
class Rigidbody;
class SkinnedMeshRenderer;

class PlayerController1 : public Behaviour<PlayerController1> {
public:
    static PlayerController1* Instance() { return instance; }

    // What the kick cycle does to the body, as the character does it and as anything that
    // foresees its swing must: a touch that kicks keeps kKickKeeps of the velocity; a Gold2
    // block broken from the front pushes the character back at kGold2PushBack of the kick's
    // speed; one met otherwise pays out once the world has carried it kGold2PayoutHeight above
    // the character's check point.
    static constexpr float kKickKeeps = 0.5f;
    static constexpr float kGold2PushBack = 0.5f;
    static constexpr float kGold2PayoutHeight = 1.4f;

    Event<CoinGetType, int> CoinGetEvent;
    float popSpeed = 10;
    float popSpeed_pop = 20;
    bool isCanApplyForce = true;
    bool isCanMove = true;
    bool isInAcceleState = false;
    bool isInPortalDoorState = false;
    bool isCanPlayPopAni = true;
    Ref<Transform> limitTrans;
    bool isInTool_Pop = false;
    float limitMoveDis = 2.4f;
    Vector3 oriVec_LimitTrans;
    int popCalNum = 4;
    int currentPopNum = 0;
    int reviveHeartNum = 3;
    int totalGetHeartNum = 0;
    int currentHeartNum = 0;
    float dunTool_time = 8;
    bool isInDunTool = false;
    float magnetTool_time = 8;
    bool isInMagnetTool = false;
    int currentRoadIndex = -1;
    Ref<Transform> magnetCenterPoint;
    Ref<GameObject> lastTouchHeart;
    bool isToolOverInvincibleState = false;
    float invincibleTime = 2;
    Ref<Transform> collisionGold2CheckPoint;
    Ref<Transform> toolFlyTargetTrans;
    Ref<Rigidbody> rigi;
    Ref<Animator> playerAni;
    Ref<ConstantForce> playerConstance;
    Ref<SkinnedMeshRenderer> playerSkin;
    int gameState = 0;
    bool isCanCollsionBuilding = false;
    bool isNeedCheckGold2Pos = false;
    Ref<Transform> current_gold2_trans;
    Ref<GameObject> checkTriggerGold2WithAddStateObj;
    Ref<GameObject> exploreGold2Effect;  // template
    Ref<GameObject> toolDoorDownPrefab;  // template
    Ref<GameObject> coinAniPrefab;       // template
    Ref<Transform> coinManagerTrans;
    bool isNoDeath = true;
    Ref<AudioManager> audioInstance;
    int groupRoadNum = 0;
    int groupIndex = 1;
    int numIndex = 0;
    int generateRoadIndexMin = 0;
    int destroyPathIndexMin = 1;
    bool isNeedCheckGenerate = false;
    bool isMagmaRevive = false;
    Ref<GameObject> accelerate_effect;
    Ref<ParticleSystem> bounceUp_effect;
    Ref<GameObject> portal_effect;
    Ref<GameObject> dun_effect;
    Ref<GameObject> magnet_effect;
    Ref<GameObject> standEffect;

    // Hooks.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;
    bool OnMessage(std::string_view method, std::string_view arg) override;

    // Properties.
    bool IsCanMove() const { return isCanMove; }
    void SetIsCanMove(bool v) { isCanMove = v; }
    bool IsCanApplyForce() const { return isCanApplyForce; }
    void SetIsCanApplyForce(bool v) { isCanApplyForce = v; }
    bool IsNoDeath() const { return isNoDeath; }
    void SetIsNoDeath(bool v) { isNoDeath = v; }

    // Movement, touch, animation and group bookkeeping.
    void InTouch();
    void TouchOver();
    void TouchBegin() {}
    void ConstantForceControl(bool isNeedConstantForce);
    void PlayJumpAni();
    void PlayIdleAni();
    void PlaySpaceAni();
    void PlayDeathAni();
    void PlayStandEffect(bool isHide);
    void PlayBounceUpEffect();
    int GetPlayerGameState() const { return gameState; }
    void HandleGameStateChangeEvent(StateType type);
    void FinishJumeAni();
    void AddForce_ParamsControl();
    void PlaySpace();
    // The kick's sound, on an effect channel under the sound switch; the jump clip calls it at
    // the frame its feet meet the wall.
    void PlayJumpSound();
    // A collision with the wall began (the kick's start when the cycle allows it).
    void CollisionBuilding(Transform* buildingTrans);
    void AddForce(bool isPlayBounceEffect, bool isPopTool);
    void ColliderLimit();
    void ResetLimitTrans();
    void HandleUpdateGroupIndex(RoadItem* item, bool tunnelGenerateTrigger, Transform* collisiontrans);
    void GenerateGroupRoad();
    void DestroySomeRoad(int num);

    // Contacts and coins.
    void HandleCollisionGold2(Transform* collisionTrans);
    void CheckGold2CheckPoint();
    void ControlCamera(bool isFollow);
    // "Gold1" entered: false when the coin is left where it is, which ends the dispatch.
    bool TakeGold1(Transform* coinTrans);
    // "Gold2" entered while boosting or in a portal: taken at once, silently.
    void TakeGold2OnTrigger(Transform* blockTrans);

    // Tools. The pickup handlers run from the trigger dispatcher once its guards passed, and
    // return whether the pickup did anything.
    bool HandleAccelePickup(Transform* pickupTrans);
    bool HandleDunPickup(Transform* pickupTrans);
    bool HandleMagnetPickup(Transform* pickupTrans);
    bool HandlePortalPickup(Transform* pickupTrans);
    bool HandlePopPickup(Transform* pickupTrans);
    bool HandleBombPickup(Transform* pickupTrans);
    void TriggerAcceleTool(Transform* parent);
    void TriggerDunTool();
    void TriggerMagnetTool();
    void TriggerPortalDoorTool(Transform* doorTrans);
    void ToolDoorOver();
    void TriggerDoorExitTool(Transform* doorExitTrans);
    void TriggerTool_Pop();
    void TriggerBombTool(Transform* bombTrans);
    void ResetPreState();
    void HandleMagnetTool(RoadItem* item);
    void InstiateToolDoor();
    void PlayAcceleEffect(bool isPlayAcceleAni);
    void PlayMagnetEffect(bool isPlayMagnetEffect);
    void PlayDunEffect(bool isPlayDunEffect);
    // Shows the pickup's children at these indexes and hands them to the pickup's parent, so
    // they stay when the pickup is hidden; indexes it does not have are skipped.
    static void ShowChildrenAndMoveOut(Transform* pickup, std::initializer_list<int> indexes);
    void SetBodyKinematic(bool isKinematic);
    // The character comes out of a portal: visible, free to swing, no extra pickup object.
    void LeavePortal();
    void StartToolOverInvincibility();

    // Hearts, death and revive.
    // Whether the heart was counted.
    bool HandleHeartPickup(Transform* heartTrans);
    void HandleDeadlyContact(Transform* other, bool isMagma);
    void ResetState();
    void MagmaCommonRevive();
    // The death sequence of both deadly contacts; `other` is the thorn or the magma.
    void PlayerCommonDeath(Transform* other, bool isMagma);
    // The analytics parameter of where a run ended: "主题" and the theme number of the group.
    static std::string ThemeParameter(int group);
    // Boost away from the magma; the world mover's brake ends it through ResetPreState.
    void StartMagmaEscape();
    void EmitHeart(const char* action);
    // The distance descended, in whole metres.
    int Distance() const;

    // Timed routines.
    Routine WaitResetDunTool();
    Routine WaitResetMagnetTool();
    Routine WaitCancelInvincibleState();
    Routine WaitDestroyPortalDoor(Ref<GameObject> obj);
    Routine WaitDestroySelf(Ref<GameObject> obj);
    Routine WaitShowOverPanel();
    Routine WaitMagmaRevive();

private:
    bool IsActiveState() const;
    void SetAnimatorTrigger(std::string_view trigger);
    Vector3 BodyVelocity() const;
    void SetBodyVelocity(Vector3 v);
    void SpawnCoinEffect(Vector3 at);
    void EmitCoin();
    void PlaySound(SoundEffects effect);
    static GameObject* CollisionObject(const Collision& collision);

    // Coins paid out since this character (and so the main scene) was made, for the trace.
    int traceCoinTotal = 0;

    static inline PlayerController1* instance = nullptr;
};

}  // namespace vantrell
