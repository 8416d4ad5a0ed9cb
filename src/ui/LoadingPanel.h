#pragma once
// The splash shown at launch: after a fixed time the main scene is loaded and the menu opens.
#include "engine/scene/GameObject.h"

namespace vantrell {

class LoadingPanel : public Behaviour<LoadingPanel> {
public:
    // ---------------------------------------------------------------- hooks
    void Start() override;

    // ---------------------------------------------------------------- operations
    // For a control on the splash: loads the main scene after the same wait.
    void LoadGameMainScene();

    // ---------------------------------------------------------------- timed routines
    Routine WaitChangeScene();
};

}  // namespace vantrell
