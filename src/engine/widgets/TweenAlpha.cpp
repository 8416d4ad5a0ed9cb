/*
 * Sets the widget's alpha linearly from the progress; without a widget nothing happens.
 */
#include "engine/widgets/TweenAlpha.h"

#include "engine/scene/GameObject.h"
#include "engine/widgets/Widget.h"

namespace vantrell {

void TweenAlpha::OnUpdate(float progress, bool) {
    if (auto* w = GetComponent<Widget>()) w->alpha = from + (to - from) * progress;
}

}  // namespace vantrell
