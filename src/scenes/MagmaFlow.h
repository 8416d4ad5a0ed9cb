#pragma once
// Keeps the magma's surface moving: its molten pattern drifts and its glow breathes, by moving
// the material's texture offset and colour (no picture is made again).
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace vantrell {

class MagmaFlow final : public Behaviour<MagmaFlow> {
public:
    MaterialPtr surface;
    MaterialPtr glow;
    // Texture repeats per second, across and down.
    Vector2 drift{0.02f, 0.06f};
    float pulsePerSecond = 0.7f;

    void LateUpdate() override;
};

}  // namespace vantrell
