/*
 * Finds the pairs of boxes whose bounds overlap, leaving out pairs in which neither box is bodied.
 * A few bodied boxes are tested directly against all boxes; more of them go through a sweep along
 * one axis. Both paths write each pair once, lower index first, and the final sort gives the same
 * order whichever path ran.
 */
#include "engine/physics/BroadPhase.h"

#include <algorithm>

namespace vantrell {

namespace {

float On(Vector3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

// Picks the axis on which the box centres vary most, as the mean of squares less the square of the
// mean: centres 0 and 10 give 50 - 25 = 25. A wide spread lets the sweep close boxes early. Ties
// keep the earlier axis.
int SpreadAxis(const std::vector<BroadPhase::Box>& boxes) {
    if (boxes.size() < 2) return 0;
    double sum[3] = {0, 0, 0}, sq[3] = {0, 0, 0};
    for (const auto& b : boxes) {
        Vector3 c = b.bounds.Center();
        for (int a = 0; a < 3; ++a) {
            double v = On(c, a);
            sum[a] += v;
            sq[a] += v * v;
        }
    }
    double n = double(boxes.size());
    int best = 0;
    double bestVar = -1;
    for (int a = 0; a < 3; ++a) {
        double var = sq[a] / n - (sum[a] / n) * (sum[a] / n);
        if (var > bestVar) {
            bestVar = var;
            best = a;
        }
    }
    return best;
}

}  // namespace

void BroadPhase::FindPairs(const std::vector<Box>& boxes, std::vector<std::pair<int, int>>& pairs) {
    pairs.clear();
    bodied_.clear();
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i].bodied) bodied_.push_back(int(i));
    if (bodied_.size() <= kFewBodied) {
        PairWithFew(boxes, pairs);
    } else {
        Sweep(boxes, pairs);
    }
    std::sort(pairs.begin(), pairs.end());
}

void BroadPhase::PairWithFew(const std::vector<Box>& boxes, std::vector<std::pair<int, int>>& pairs) const {
    const int n = int(boxes.size());
    for (int k : bodied_) {
        const Aabb& bk = boxes[std::size_t(k)].bounds;
        for (int i = 0; i < n; ++i) {
            // Two bodied boxes pair once, from the one listed first.
            if (i == k || (i < k && boxes[std::size_t(i)].bodied)) continue;
            // Boxes 3 and 1 are stored as (1, 3), whichever was the bodied one.
            if (bk.Overlaps(boxes[std::size_t(i)].bounds)) pairs.emplace_back(std::min(i, k), std::max(i, k));
        }
    }
}

void BroadPhase::Sweep(const std::vector<Box>& boxes, std::vector<std::pair<int, int>>& pairs) {
    const int axis = SpreadAxis(boxes);
    // Sorted by the low end on the sweep axis, ties in index order; the keys sit next to the
    // indexes so the sort reads no box.
    order_.resize(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) order_[i] = {On(boxes[i].bounds.min, axis), int(i)};
    std::sort(order_.begin(), order_.end());
    openBodied_.clear();
    openOther_.clear();
    auto closeBefore = [&](std::vector<int>& open, float lo) {
        // Low ends only rise along the sweep, so a box that ends before this one starts can meet
        // no later box either. One that ends exactly at `lo` stays open and is left to Overlaps.
        std::erase_if(open, [&](int k) { return On(boxes[std::size_t(k)].bounds.max, axis) < lo; });
    };
    auto pairWith = [&](const std::vector<int>& open, int i) {
        const Aabb& bi = boxes[std::size_t(i)].bounds;
        for (int k : open)
            if (bi.Overlaps(boxes[std::size_t(k)].bounds)) pairs.emplace_back(std::min(i, k), std::max(i, k));
    };
    for (auto [lowEnd, i] : order_) {
        const Box& box = boxes[std::size_t(i)];
        const float lo = lowEnd;
        closeBefore(openBodied_, lo);
        pairWith(openBodied_, i);
        if (box.bodied) {
            // Body-less boxes are only ever met by bodied ones: their open list is trimmed here.
            closeBefore(openOther_, lo);
            pairWith(openOther_, i);
            // Opened only after its own tests, so a box never meets itself.
            openBodied_.push_back(i);
        } else {
            openOther_.push_back(i);
        }
    }
}

}  // namespace vantrell
