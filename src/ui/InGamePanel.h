#pragma once
// The in-game HUD: distance, metres left to the best, hearts and tool bars.
#include "engine/scene/GameObject.h"

namespace vantrell {

class InGamePanel : public Behaviour<InGamePanel> {
public:
    static InGamePanel* Instance() { return instance; }

    void Awake() override;
    void OnDestroy() override;

    void TriggerTool(int toolIndex);
    void OnClickUseOneHeart();
    void ResetDeathState(bool death, bool isNeedAutoStartTem);

private:
    static inline InGamePanel* instance = nullptr;
};

}  // namespace vantrell
