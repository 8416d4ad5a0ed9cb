#include "engine/physics/BroadPhase.h"

#include <algorithm>

namespace vantrell {

namespace {

float On(Vector3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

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
    const int axis = SpreadAxis(boxes);
    order_.resize(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) order_[i] = int(i);
    std::sort(order_.begin(), order_.end(), [&](int a, int b) {
        float ma = On(boxes[std::size_t(a)].bounds.min, axis), mb = On(boxes[std::size_t(b)].bounds.min, axis);
        return ma < mb || (ma == mb && a < b);
    });
    openBodied_.clear();
    openOther_.clear();
    auto closeBefore = [&](std::vector<int>& open, float lo) {
        std::erase_if(open, [&](int k) { return On(boxes[std::size_t(k)].bounds.max, axis) < lo; });
    };
    auto pairWith = [&](const std::vector<int>& open, int i) {
        const Aabb& bi = boxes[std::size_t(i)].bounds;
        for (int k : open)
            if (bi.Overlaps(boxes[std::size_t(k)].bounds)) pairs.emplace_back(std::min(i, k), std::max(i, k));
    };
    for (int i : order_) {
        const Box& box = boxes[std::size_t(i)];
        float lo = On(box.bounds.min, axis);
        closeBefore(openBodied_, lo);
        pairWith(openBodied_, i);
        if (box.bodied) {
            // Body-less boxes are only ever met by bodied ones: their open list is trimmed here.
            closeBefore(openOther_, lo);
            pairWith(openOther_, i);
            openBodied_.push_back(i);
        } else {
            openOther_.push_back(i);
        }
    }
    std::sort(pairs.begin(), pairs.end());
}

}  // namespace vantrell
