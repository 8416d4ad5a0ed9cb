#include "world/ToolCombineItem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "world/ObstacleAni.h"
#include "world/SpinSequence.h"

namespace vantrell {

namespace {
constexpr int kColumnTemplate = 7;
constexpr int kColumnCopies = 4;
constexpr float kColumnSpacing = 3;
constexpr float kWaveStep = 0.5f;
constexpr int kSwing = 1;
constexpr int kSpin = 3;
}  // namespace

ToolCombineItem::ToolCombineItem() : spins_(std::make_shared<SpinSequence>()) {}

// ---------------------------------------------------------------- hooks

void ToolCombineItem::Start() {
    // A copy of a running combination starts afresh: its own animators take themselves on as
    // they start, after this.
    adopted_.clear();
    stepped_.clear();
    expected_.clear();
    spinFrames_ = 0;
    spinDt_ = -1;
    running_ = true;
    if (groupIndex != kColumnTemplate) return;
    Transform* piece = transform()->GetChild(1);
    if (!piece) {
        Log::Warning("ToolCombineItem: the column template has no piece at child 1");
        return;
    }
    Vector3 p = piece->localPosition();
    for (int i = 1; i <= kColumnCopies; ++i) {
        GameObject* copy = engine().Instantiate(piece->gameObject(), transform());
        if (copy) copy->transform()->SetLocalPosition(p + Vector3(0, -kColumnSpacing * float(i), 0));
    }
}

void ToolCombineItem::Update() {
    if (isCanPlayMagnetAni) PullMagnetCoins();
    if (adopted_.empty()) return;
    const float dt = engine().time().deltaTime();
    if (dt != spinDt_) {
        // The turns owed so far were made at the old frame time: worked out before a turn of
        // another size is owed.
        for (ObstacleAni* ani : adopted_)
            if (ani->owing_.owing) ani->transform()->SettleTurn();
        spinDt_ = dt;
    }
    // This frame's turn of every animator that owes its turns, all at once: nothing reads them
    // from here to the end of this loop but the animators stepped one by one, none of which
    // reads another's transform.
    ++spinFrames_;
    const std::size_t expected = expected_.size();
    for (std::size_t i = 0; i < expected; ++i) {
        ObstacleAni* ani = expected_[i];
        if (ani->Runs())
            ani->Owe(dt);
        else
            ani->owing_.expected = false;  // expected again as it comes back to life
    }
    // Any worked out meanwhile owe from the next frame.
    expected_.erase(expected_.begin(), expected_.begin() + std::ptrdiff_t(expected));
    if (!stepped_.empty()) ObstacleAni::AnimateAll(stepped_, dt);
}

void ToolCombineItem::OnDestroy() {
    // One carried off elsewhere outlives its combination, and owes no turn from now on.
    for (ObstacleAni* ani : adopted_)
        if (ani->driver_.get() == this) ani->StopOwing();
}

bool ToolCombineItem::Adopt(ObstacleAni* ani) {
    if (!running_ || !ani) return false;
    // Two animators on one object step one after the other, each reading what the other made:
    // both are stepped one by one, in order.
    bool alone = true;
    for (const auto& component : ani->gameObject()->components()) {
        auto* other = dynamic_cast<ObstacleAni*>(component.get());
        if (!other || other == ani) continue;
        alone = false;
        other->StepOneByOne();
    }
    adopted_.push_back(ani);
    // Room for every one of them, so that a frame never makes any.
    expected_.reserve(adopted_.size());
    stepped_.reserve(adopted_.size());
    if (alone && ani->OnlySpins()) {
        ani->owing_.deferred = true;
        Expect(ani);
    } else {
        stepped_.push_back(ani);
    }
    return true;
}

void ToolCombineItem::Release(const ObstacleAni* ani) {
    std::erase(adopted_, ani);
    std::erase(stepped_, ani);
    std::erase(expected_, ani);
}

void ToolCombineItem::Expect(ObstacleAni* ani) {
    const bool listed = ani->owing_.expected;
    ani->Expect(spinFrames_);
    if (!listed) expected_.push_back(ani);
}

void ToolCombineItem::StepOneByOne(const ObstacleAni* ani) {
    // In its place among the others, in the order they started.
    if (std::find(stepped_.begin(), stepped_.end(), ani) != stepped_.end()) return;
    stepped_.clear();
    for (ObstacleAni* a : adopted_)
        if (!a->owing_.deferred) stepped_.push_back(a);
}

void ToolCombineItem::PullMagnetCoins() {
    Transform* target = magnet_target_point_trans.get();
    if (!target) return;
    Vector3 goal = target->position();
    float step = moveSpeed * engine().time().deltaTime();
    for (auto& ref : coin_magnet_trans_list) {
        Transform* coin = ref.get();
        if (!coin) continue;  // collected coins are destroyed
        Vector3 towards = goal - coin->position();
        // A coin already at the target has no direction to move in.
        if (towards.SqrMagnitude() < 1e-12f) continue;
        // Taken in the coin's own axes like every translation here, so a spinning coin's path
        // turns with its spin.
        coin->Translate(towards.Normalized() * step);
    }
}

// ---------------------------------------------------------------- operations

void ToolCombineItem::InitTool(const GameObject* tool, int aniType) {
    if (tool) {
        if (Transform* slot = transform()->GetChild(0)) {
            if (GameObject* pickup = engine().Instantiate(tool, slot))
                pickup->transform()->SetLocalPosition(Vector3::Zero());
        } else {
            Log::Warningf("ToolCombineItem: \"{}\" has no tool slot; its pickup is dropped", name());
        }
    }
    PlayAni(aniType);
}

void ToolCombineItem::RealizeMagnetTool(Transform* magnetCenterPoint) {
    PooledVector<Ref<Transform>> coins;
    for (Transform* t : CollectTagged("Gold1")) coins.emplace_back(t);
    coin_magnet_trans_list = std::move(coins);
    magnet_target_point_trans = magnetCenterPoint;
    isCanPlayMagnetAni = true;
}

void ToolCombineItem::RealizeBombTool(const GameObject* effectCrash) {
    // Collected before any burst is added, since the bursts become children too.
    for (Transform* thorn : CollectTagged("Thorn")) {
        thorn->gameObject()->SetActive(false);
        if (GameObject* burst = engine().Instantiate(effectCrash, transform()))
            burst->transform()->SetPosition(thorn->position());
    }
}

void ToolCombineItem::HideHeartTool() {
    Transform* slot = transform()->GetChild(0);
    if (!slot || slot->childCount() < 1) return;
    GameObject* first = slot->GetChild(0)->gameObject();
    if (first->CompareTag("Life")) first->SetActive(false);
}

void ToolCombineItem::PlayAni(int aniType) {
    if (aniType == 2) {
        if (!deathList.empty()) StartCoroutine(WaitStartSwing(deathList.front(), 0));
    } else if (aniType == 3) {
        for (std::size_t i = 0; i < deathList.size(); ++i)
            StartCoroutine(WaitStartSwing(deathList[i], kWaveStep * float(i)));
    }
    for (auto& hazard : deathList)
        if (hazard) hazard->gameObject()->AddComponent<ObstacleAni>()->SetRotateState(kSpin);
    for (auto& coin : gold1List)
        if (coin) coin->gameObject()->AddComponent<ObstacleAni>()->SetRotateState(kSpin);
}

PooledVector<Transform*> ToolCombineItem::CollectTagged(std::string_view tag) const {
    PooledVector<Transform*> out;
    for (Transform* child : transform()->children()) {
        if (groupIndex < kColumnTemplate) {
            if (child->gameObject()->CompareTag(tag)) out.push_back(child);
        } else {
            for (Transform* grandchild : child->children())
                if (grandchild->gameObject()->CompareTag(tag)) out.push_back(grandchild);
        }
    }
    return out;
}

// ---------------------------------------------------------------- timed routines

Routine ToolCombineItem::WaitStartSwing(Ref<Transform> hazard, float seconds) {
    co_await WaitForSeconds(seconds);
    if (hazard) hazard->gameObject()->AddComponent<ObstacleAni>()->SetMoveState(kSwing);
}

}  // namespace vantrell
