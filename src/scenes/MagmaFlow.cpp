#include "scenes/MagmaFlow.h"

#include <cmath>

#include "engine/scene/Engine.h"

namespace vantrell {

void MagmaFlow::LateUpdate() {
    float t = float(engine().time().time());
    float breath = 0.5f + 0.5f * std::sin(t * pulsePerSecond * 2 * kPi);
    if (surface) {
        // Wrapped, so the offset stays small however long the run.
        surface->mainTextureOffset = {std::fmod(t * drift.x, 1.0f), std::fmod(t * drift.y, 1.0f)};
        float k = 0.92f + 0.12f * breath;
        surface->color = {k, k, k, 1};
    }
    if (glow) glow->color.a = 0.45f + 0.3f * breath;
}

}  // namespace vantrell
