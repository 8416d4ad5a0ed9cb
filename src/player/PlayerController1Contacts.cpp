// What the character meets on the building face, told apart by the other collider's tag: the
// three contact dispatchers, the two kinds of coins with the coin event, and the hand-over of
// tools, hearts and deadly contacts.
#include "player/PlayerController1.h"

#include <cstring>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"
#include "game/GameController.h"
#include "platform/AudioManager.h"
#include "player/CameraController.h"
#include "world/RoadItem.h"

namespace vantrell {

namespace {
constexpr Vector3 kCoinEffectOffset{0, 1, 0};
// During boost and portal a coin this close below the extra pickup object, or higher, is left.
constexpr float kAddStateCoinMargin = 0.2f;

// Shows a block's reward (its first child) and hands it to the block's parent, so it stays when
// the block is hidden.
void ReleaseFirstChild(Transform* block) {
    Transform* reward = block->GetChild(0);
    if (!reward) return;
    reward->gameObject()->SetActive(true);
    reward->SetParent(block->parent());
}

void DisableBox(Transform* t) {
    if (auto* box = t->gameObject()->GetComponent<BoxCollider>()) box->SetEnabled(false);
}

// A copy of a tag kept on the stack: tags are short names, and a contact happens every few frames.
class TagCopy {
public:
    explicit TagCopy(const std::string& tag) {
        if (tag.size() <= sizeof(inPlace_)) {
            std::memcpy(inPlace_, tag.data(), tag.size());
            text_ = std::string_view(inPlace_, tag.size());
        } else {
            spilled_ = tag;
            text_ = spilled_;
        }
    }
    TagCopy(const TagCopy&) = delete;
    TagCopy& operator=(const TagCopy&) = delete;
    std::string_view text() const { return text_; }

private:
    char inPlace_[48];
    std::string spilled_;
    std::string_view text_;
};
}  // namespace

// ---------------------------------------------------------------- dispatchers

void PlayerController1::OnTriggerEnter(Collider* other) {
    if (!other) return;
    Transform* t = other->transform();
    const TagCopy tagCopy(other->tag());  // a copy: the handlers may destroy the object
    const std::string_view tag = tagCopy.text();
    if (tag == "Gold1" && !TakeGold1(t)) return;
    if (gameState == GameController::kGameDead) return;
    bool addState = isInPortalDoorState || isInAcceleState;
    bool acted = false;
    if (tag == "Gold2") {
        if (addState) TakeGold2OnTrigger(t);
    } else if (tag == "JumpLimt") {
        ColliderLimit();
    } else if (tag == "DisCamera") {
        ControlCamera(true);
    } else if (tag == "Tool_Dun") {
        acted = HandleDunPickup(t);
    } else if (tag == "Tool_Magnet") {
        acted = HandleMagnetPickup(t);
    } else if (tag == "Tool_acce") {
        if (!addState) acted = HandleAccelePickup(t);
    } else if (tag == "Tool_portal") {
        if (!addState) acted = HandlePortalPickup(t);
    } else if (tag == "Tool_Pop") {
        if (!addState) acted = HandlePopPickup(t);
    } else if (tag == "Tool_Bomb") {
        if (!addState) acted = HandleBombPickup(t);
    } else if (tag == "Life") {
        acted = HandleHeartPickup(t);
    } else if (tag == "Thorn") {
        HandleDeadlyContact(t, false);
    } else if (tag == "Magmat") {
        HandleDeadlyContact(t, true);
    }
    if (acted) engine().Emit(TraceEvent("pickup").Add("tag", tag));
}

void PlayerController1::OnTriggerExit(Collider* other) {
    if (!other || gameState == GameController::kGameDead) return;
    Transform* t = other->transform();
    if (other->CompareTag("sign")) {
        Transform* parent = t->parent();
        if (RoadItem* item = parent ? parent->gameObject()->GetComponent<RoadItem>() : nullptr)
            HandleUpdateGroupIndex(item, false, t);
    } else if (other->CompareTag("Tool_portal_exit")) {
        TriggerDoorExitTool(t);
    }
}

void PlayerController1::OnCollisionEnter(const Collision& collision) {
    if (!IsActiveState()) return;
    GameObject* other = CollisionObject(collision);
    if (!other) return;
    Transform* c = other->transform();
    if (other->CompareTag("Building")) {
        CollisionBuilding(c);
    } else if (other->CompareTag("Gold2") && !isInPortalDoorState && !isInAcceleState) {
        // The break effect sits under the block's reward; a block with no reward gets none.
        if (Transform* reward = c->GetChild(0)) {
            if (GameObject* fx = engine().Instantiate(exploreGold2Effect.get(), reward))
                fx->transform()->SetLocalPosition(Vector3::Zero());
        } else {
            Log::Warningf("Gold2 block \"{}\" has no child for its break effect", other->name);
        }
        if (isInMagnetTool)
            if (auto* item = other->GetComponent<RoadItem>()) HandleMagnetTool(item);
        HandleCollisionGold2(c);
    }
}

// ---------------------------------------------------------------- coins

bool PlayerController1::TakeGold1(Transform* t) {
    if (isInPortalDoorState || isInAcceleState) {
        float d = checkTriggerGold2WithAddStateObj
                      ? checkTriggerGold2WithAddStateObj->transform()->position().y - t->position().y
                      : 0.0f;
        if (d < kAddStateCoinMargin) return false;
    }
    PlaySound(SoundEffects::Get_Coin);
    Vector3 at = t->position();
    DisableBox(t);
    engine().Destroy(t->gameObject());
    SpawnCoinEffect(at);
    if (CoinGetEvent.HasSubscribers()) CoinGetEvent.Invoke(CoinGetType::common, 1);
    EmitCoin();
    return true;
}

void PlayerController1::HandleCollisionGold2(Transform* collisionTrans) {
    if (!collisionTrans) return;
    Vector3 p = collisionGold2CheckPoint ? collisionGold2CheckPoint->position() : transform()->position();
    Vector3 g = collisionTrans->position();
    if (p.z >= g.z) {
        // Hit from the front: the block breaks at once and pushes the character back a little.
        if (collisionTrans->childCount() == 0) return;
        ReleaseFirstChild(collisionTrans);
        DisableBox(collisionTrans);
        collisionTrans->gameObject()->SetActive(false);
        CoinGetEvent.Invoke(CoinGetType::common, 1);
        EmitCoin();
        SpawnCoinEffect(g);
        SetBodyVelocity(Vector3(0, 0, -popSpeed * kGold2PushBack));
        PlaySound(SoundEffects::Gold2);
    } else {
        // Touched otherwise: paid out once the world has carried it above the check point; the
        // touch kicks off as the wall does.
        current_gold2_trans = collisionTrans;
        isNeedCheckGold2Pos = true;
        AddForce(true, false);
    }
}

void PlayerController1::CheckGold2CheckPoint() {
    Transform* block = current_gold2_trans.get();
    if (!block) return;  // gone: skipped until another block replaces it
    float checkY = collisionGold2CheckPoint ? collisionGold2CheckPoint->position().y : transform()->position().y;
    if (!(checkY < block->position().y - kGold2PayoutHeight)) return;
    isNeedCheckGold2Pos = false;
    if (block->childCount() == 0) return;
    ReleaseFirstChild(block);
    DisableBox(block);
    block->gameObject()->SetActive(false);
    if (CoinGetEvent.HasSubscribers()) {
        CoinGetEvent.Invoke(CoinGetType::common, 1);
        SpawnCoinEffect(block->position());
    }
    EmitCoin();
    PlaySound(SoundEffects::Gold2);
}

void PlayerController1::TakeGold2OnTrigger(Transform* t) {
    if (t->childCount() >= 1) {
        ReleaseFirstChild(t);
        DisableBox(t);
        t->gameObject()->SetActive(false);
    }
    CoinGetEvent.Invoke(CoinGetType::common, 1);
    EmitCoin();
}

void PlayerController1::ControlCamera(bool isFollow) {
    if (CameraController* camera = CameraController::Instance()) camera->FollowTwoCameraControl(isFollow);
}

// ---------------------------------------------------------------- helpers

void PlayerController1::SpawnCoinEffect(Vector3 at) {
    GameObject* fx = engine().Instantiate(coinAniPrefab.get(), coinManagerTrans.get());
    if (fx) fx->transform()->SetPosition(at + kCoinEffectOffset);
}

void PlayerController1::EmitCoin() {
    traceCoinTotal += 1;
    engine().Emit(TraceEvent("coin").Add("type", int(CoinGetType::common)).Add("total", traceCoinTotal));
}

void PlayerController1::PlaySound(SoundEffects effect) {
    if (AudioManager* audio = audioInstance.get()) audio->PlaySoundEffect(effect);
}

GameObject* PlayerController1::CollisionObject(const Collision& collision) {
    return collision.gameObject;
}

}  // namespace vantrell
