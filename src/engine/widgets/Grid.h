#pragma once
// Lays its children out in cells of a fixed size: the first at the grid's origin, then along a
// row to the right (or down a column), `maxPerLine` cells a line (0: one line), lines going down
// (or to the right). It lays out once before its first frame and whenever asked.
#include "engine/scene/Component.h"

namespace vantrell {

class Grid final : public Behaviour<Grid> {
public:
    enum class Arrangement { Horizontal, Vertical };

    Arrangement arrangement = Arrangement::Horizontal;
    int maxPerLine = 0;
    float cellWidth = 200;
    float cellHeight = 200;
    bool hideInactive = true;    // inactive children take no cell
    bool repositionNow = false;  // lay out at the next frame

    void Start() override { Reposition(); }
    void Update() override {
        if (repositionNow) Reposition();
    }

    void Reposition();
};

}  // namespace vantrell
