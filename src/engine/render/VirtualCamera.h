#pragma once
// A place the main camera can be: its own transform and a lens. Of the virtual cameras that are
// live (enabled on an active object), the one with the highest priority drives the main camera,
// and among equals the one that went live last; switching views is done by activating one
// object and deactivating the other. The CameraBrain on the main camera blends between them.
#include <cstdint>

#include "engine/scene/Component.h"

namespace vantrell {

class VirtualCamera final : public Behaviour<VirtualCamera> {
public:
    int priority = 10;
    // Given to the main camera while this one is live; blended during a change of view.
    float fieldOfView = 60.0f;

    void OnEnable() override;
    void OnDisable() override;

    // When it last went live; later wins among equal priorities.
    std::uint64_t activationStamp() const { return activationStamp_; }

private:
    friend class RenderWorld;
    std::uint64_t activationStamp_ = 0;
};

}  // namespace vantrell
