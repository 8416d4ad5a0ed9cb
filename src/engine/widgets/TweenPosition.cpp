/*
 * Blends the local position linearly; progress above 1 would pass `to`.
 */
#include "engine/widgets/TweenPosition.h"

#include "engine/scene/Transform.h"

namespace vantrell {

void TweenPosition::OnUpdate(float progress, bool) {
    transform()->SetLocalPosition(from + (to - from) * progress);
}

}  // namespace vantrell
