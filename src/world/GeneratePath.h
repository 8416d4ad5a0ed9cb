#pragma once
// Lays the building face group by group under the building root and drops old segments.
#include "engine/scene/GameObject.h"

namespace vantrell {

class GeneratePath : public Behaviour<GeneratePath> {
public:
    // Logs "instance null" and returns none when no generator lives; callers cope with none.
    static GeneratePath* Instance();

    void Awake() override;
    void OnDestroy() override;

    void GenerateGroupPath();
    void DestroySomeOfRoadList(int destroyNum);
    void SetHeartBoolValue(bool isCanGenerateHeart);
    void HideHeartTool(Transform* trans);
    void DestroySomeTools(Transform* trans);

private:
    static inline GeneratePath* instance = nullptr;
};

}  // namespace vantrell
