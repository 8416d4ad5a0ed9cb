#pragma once
// Plays the local position of its object from `from` to `to`.
#include "engine/widgets/UITweener.h"

namespace vantrell {

class TweenPosition final : public UITweener {
public:
    Vector3 from;
    Vector3 to;

    std::unique_ptr<Component> Clone() const override { return std::make_unique<TweenPosition>(*this); }

protected:
    void OnUpdate(float progress, bool isFinished) override;
};

}  // namespace vantrell
