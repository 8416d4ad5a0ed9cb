#include "engine/tween/TweenManager.h"
namespace vantrell {
void TweenManager::Advance(float) { (void)engine_; }
}  // namespace vantrell
