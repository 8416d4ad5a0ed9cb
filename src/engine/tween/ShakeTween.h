#pragma once
// A rotation shake: the local rotation swings through a path of random offsets, each roughly
// opposite the one before, and comes back to where it started. The path is drawn when the tween
// is made, from the tween system's own generator, so shakes never disturb the game's draws.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenCore.h"

namespace vantrell {

class ShakeTween final : public TweenCore {
public:
    // `strength` in degrees per axis; `vibrato` swings per second; `randomness` in degrees (0 to
    // 180) of how far each swing may turn away from the exact opposite of the one before.
    ShakeTween(Transform* transform, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut,
               Random& random);

protected:
    void Startup() override;
    void Render(double local) override;

private:
    Transform* transform_;  // alive whenever Render runs: the base checks the target first
    Quaternion start_;
    std::vector<Vector3, PoolAllocator<Vector3>> points_;  // offsets in degrees; the first and the last are zero
};

}  // namespace vantrell
