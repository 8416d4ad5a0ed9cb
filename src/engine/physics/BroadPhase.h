#pragma once
// Finds the pairs of boxes whose bounds overlap, of which at least one is "bodied" (pairs of two
// body-less colliders never report, so a building full of walls, coins and thorns costs a walk,
// not a test per pair). With a handful of bodied boxes (a character and its rope) each of them is
// tested against every box: n tests each, cheaper than any sort. With more, sort and sweep along
// the axis the boxes spread most: O(n log n) plus the pairs found and, for each bodied box, the
// body-less boxes open at its place in the sweep. Both find the same pairs.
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

    // Up to this many bodied boxes each is tested against all boxes instead of sweeping.
    static constexpr std::size_t kFewBodied = 8;

private:
    void PairWithFew(const std::vector<Box>& boxes, std::vector<std::pair<int, int>>& pairs) const;
    void Sweep(const std::vector<Box>& boxes, std::vector<std::pair<int, int>>& pairs);

    std::vector<int> bodied_;
    std::vector<std::pair<float, int>> order_;
    std::vector<int> openBodied_;
    std::vector<int> openOther_;
};

}  // namespace vantrell
