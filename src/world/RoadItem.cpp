// Stand-in bodies until road segments land.
#include "world/RoadItem.h"

namespace vantrell {
void RoadItem::MagnetTool(Transform*) {}
void RoadItem::HideHeart() {}
}  // namespace vantrell
