#pragma once
// One road segment of the building face: its place in the path and its combination.
#include "engine/scene/GameObject.h"

namespace vantrell {

class RoadItem : public Behaviour<RoadItem> {
public:
    int groupIndex = 0;
    int groupRoadNum = 0;
    int numIndex = 0;

    void MagnetTool(Transform* magnetCenterPoint);
    void HideHeart();
};

}  // namespace vantrell
