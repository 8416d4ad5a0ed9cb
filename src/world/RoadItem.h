#pragma once
// One road segment of the building face: where it stands in the run, the "sign" trigger that
// drives the character's group bookkeeping, and the combination placed on it, to which it
// forwards the magnet, bomb and heart-limit services.
#include <vector>

#include "engine/scene/GameObject.h"

namespace vantrell {

class RoadItem : public Behaviour<RoadItem> {
public:
    int groupIndex = 0;
    int groupRoadNum = 0;
    int numIndex = 0;
    PooledVector<Ref<GameObject>> obstacle_lst;  // at most one entry

    // Operations.
    void Init(int group, int num, int currentGroupRoadNum, const GameObject* combination,
              const GameObject* toolObj, int aniType);
    void AddSignJudgePathGenerateOrDestroy();
    void GenerateObstacle(const GameObject* obstacle, const GameObject* toolObj, int aniType);
    void MagnetTool(Transform* magnetCenterPoint);
    void DestroyObstacles(const GameObject* effectCrash);
    void HideHeart();

private:
    class ToolCombineItem* Combination() const;
};

}  // namespace vantrell
