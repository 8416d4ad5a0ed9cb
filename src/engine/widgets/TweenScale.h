#pragma once
// Plays the local scale of its object from `from` to `to`.
#include "engine/widgets/UITweener.h"

namespace vantrell {

class TweenScale final : public UITweener {
public:
    Vector3 from = Vector3::One();
    Vector3 to = Vector3::One();

    std::unique_ptr<Component> Clone() const override { return std::make_unique<TweenScale>(*this); }

protected:
    void OnUpdate(float progress, bool isFinished) override;
};

}  // namespace vantrell
