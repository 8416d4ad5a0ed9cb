#pragma once
// Shows a loose copy of the rope when the character dies and hides it on revive.
#include "engine/scene/GameObject.h"

namespace vantrell {

class RopeClone_Control : public Behaviour<RopeClone_Control> {
public:
    static RopeClone_Control* Instance() { return instance; }

    void Awake() override;
    void OnDestroy() override;

    void HandleDeath();
    void HandleRevive();

private:
    static inline RopeClone_Control* instance = nullptr;
};

}  // namespace vantrell
