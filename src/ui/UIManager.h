#pragma once
// Opens and closes the panels under the UI root by name, with their tweens.
#include <string_view>

#include "engine/scene/GameObject.h"

namespace vantrell {

class UIManager : public Behaviour<UIManager> {
public:
    static UIManager* Instance() { return instance; }

    void Awake() override;
    void OnDestroy() override;

    void ShowHidePanel(std::string_view panelName, int showOrHide, int tweenState);

private:
    static inline UIManager* instance = nullptr;
};

}  // namespace vantrell
