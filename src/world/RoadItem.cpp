#include "world/RoadItem.h"

#include "data/StringManager.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Engine.h"
#include "world/ToolCombineItem.h"

namespace vantrell {

namespace {
// The marker's trigger, in its local units: a slab 80 wide, 2 high and 80 deep, centred 8 units
// along its -z, so the character cannot pass the marker without crossing it.
constexpr Vector3 kSignSize{80, 2, 80};
constexpr Vector3 kSignCenter{0, 0, -8};
constexpr float kCombinationScale = 1.4f;
}  // namespace

void RoadItem::Init(int group, int num, int currentGroupRoadNum, const GameObject* combination,
                    const GameObject* toolObj, int aniType) {
    groupIndex = group;
    groupRoadNum = currentGroupRoadNum;
    numIndex = num;
    AddSignJudgePathGenerateOrDestroy();
    // The first group of a run is bare: no combinations and no pickups.
    if (group > 1) GenerateObstacle(combination, toolObj, aniType);
}

void RoadItem::AddSignJudgePathGenerateOrDestroy() {
    Transform* sign = StringManager::FindChildByName(transform(), StringManager::Tag_BaseTransName);
    if (!sign) {
        Log::Error("找不见");
        return;
    }
    sign->gameObject()->tag = std::string(StringManager::Tag_BaseTransName);
    auto* box = sign->gameObject()->GetComponent<BoxCollider>();
    if (!box) {
        Log::Error("collider null");
        return;
    }
    box->size = kSignSize;
    box->center = kSignCenter;
}

void RoadItem::GenerateObstacle(const GameObject* obstacle, const GameObject* toolObj, int aniType) {
    if (!obstacle) return;  // a pickup drawn for a bare segment goes with it
    GameObject* copy = engine().Instantiate(obstacle, transform());
    if (!copy) return;
    copy->transform()->SetLocalPosition(Vector3::Zero());
    copy->transform()->SetLocalScale(Vector3(kCombinationScale, kCombinationScale, kCombinationScale));
    obstacle_lst.emplace_back(copy);
    if (auto* combine = copy->GetComponent<ToolCombineItem>()) combine->InitTool(toolObj, aniType);
}

void RoadItem::MagnetTool(Transform* magnetCenterPoint) {
    if (ToolCombineItem* c = Combination()) c->RealizeMagnetTool(magnetCenterPoint);
}

void RoadItem::DestroyObstacles(const GameObject* effectCrash) {
    if (ToolCombineItem* c = Combination()) c->RealizeBombTool(effectCrash);
}

void RoadItem::HideHeart() {
    if (ToolCombineItem* c = Combination()) c->HideHeartTool();
}

ToolCombineItem* RoadItem::Combination() const {
    if (obstacle_lst.empty() || !obstacle_lst.front()) return nullptr;
    return obstacle_lst.front()->GetComponent<ToolCombineItem>();
}

}  // namespace vantrell
