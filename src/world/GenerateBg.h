#pragma once
// The parallax landscape behind the building.
#include "engine/scene/GameObject.h"

namespace vantrell {

class GenerateBg : public Behaviour<GenerateBg> {
public:
    static GenerateBg* Instance() { return instance; }

    void Awake() override;
    void OnDestroy() override;

    void SetMoveSpeed(float speedTem);
    void SetMoveState(bool isCanMoveTem);
    void GenerateBgTex(int groupIndex);

private:
    static inline GenerateBg* instance = nullptr;
};

}  // namespace vantrell
