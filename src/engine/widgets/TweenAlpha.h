#pragma once
// Plays the alpha of the widget on its object from `from` to `to` (a panel fades with all it holds).
#include "engine/widgets/UITweener.h"

namespace vantrell {

class TweenAlpha final : public UITweener {
public:
    float from = 1;
    float to = 1;

    std::unique_ptr<Component> Clone() const override { return std::make_unique<TweenAlpha>(*this); }

protected:
    void OnUpdate(float progress, bool isFinished) override;
};

}  // namespace vantrell
