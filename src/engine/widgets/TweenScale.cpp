/*
 * Blends the local scale linearly, each axis on its own.
 */
#include "engine/widgets/TweenScale.h"

#include "engine/scene/Transform.h"

namespace vantrell {

void TweenScale::OnUpdate(float progress, bool) { transform()->SetLocalScale(from + (to - from) * progress); }

}  // namespace vantrell
