#pragma once
// A relative move that blends with other moves: each frame it adds only the part of its offset
// gained since the last frame, so two of them (or a move by physics or by the world) add up.
#include "engine/core/Math.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenCore.h"

namespace vantrell {

class BlendMoveTween final : public TweenCore {
public:
    BlendMoveTween(Transform* transform, Vector3 by) : transform_(transform), by_(by) {}

protected:
    void Startup() override { applied_ = 0; }
    void Render(double local) override {
        float e = Eased(local);
        transform_->TranslateWorld(by_ * (e - applied_));
        applied_ = e;
    }

private:
    Transform* transform_;  // alive whenever Render runs: the base checks the target first
    Vector3 by_;
    float applied_ = 0;
};

}  // namespace vantrell
