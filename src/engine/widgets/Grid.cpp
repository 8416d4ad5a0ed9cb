/*
 * Gives each child that takes a cell a running index and derives column and row from it.
 */
#include "engine/widgets/Grid.h"

#include "engine/scene/GameObject.h"

namespace vantrell {

void Grid::Reposition() {
    repositionNow = false;
    int index = 0;
    for (Transform* child : transform()->children()) {
        if (hideInactive && !child->gameObject()->activeSelf()) continue;
        int along = maxPerLine > 0 ? index % maxPerLine : index;
        int line = maxPerLine > 0 ? index / maxPerLine : 0;
        int col = arrangement == Arrangement::Horizontal ? along : line;
        int row = arrangement == Arrangement::Horizontal ? line : along;
        Vector3 p = child->localPosition();
        child->SetLocalPosition({float(col) * cellWidth, -float(row) * cellHeight, p.z});
        ++index;
    }
}

}  // namespace vantrell
