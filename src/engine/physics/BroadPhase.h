#pragma once
// Sort and sweep over the bounds of one step: finds the pairs of boxes whose bounds overlap, of
// which at least one is "bodied" (pairs of two body-less colliders never report, so a building
// full of walls, coins and thorns costs a sort and a walk, not a test per pair). The sweep axis is
// the one along which the boxes spread most. O(n log n) plus the pairs found and, for each bodied
// box, the body-less boxes open at its place in the sweep.
#include <utility>
#include <vector>

#include "engine/physics/Obb.h"

namespace vantrell {

class BroadPhase {
public:
    struct Box {
        Aabb bounds;
        bool bodied = false;
    };

    // Pairs (i, j), i < j, indexes into `boxes`, sorted, so callers walk them in a fixed order.
    void FindPairs(const std::vector<Box>& boxes, std::vector<std::pair<int, int>>& pairs);

private:
    std::vector<int> order_;
    std::vector<int> openBodied_;
    std::vector<int> openOther_;
};

}  // namespace vantrell
