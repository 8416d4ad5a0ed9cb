#pragma once
// A turn a transform owes: the same rotation applied frame after frame to something few ever
// look at (a coin spinning on a face of hundreds), kept as a count by whoever drives it and worked
// out only when the transform is read (see Transform::DeferTurn).
#include <cstdint>

#include "engine/core/Math.h"

namespace vantrell {

class DeferredTurn {
public:
    // `from` with every turn owed since the last settling applied in order, as the frames would
    // have applied them one by one; `turns` grows by one for each.
    virtual Quaternion Settle(Quaternion from, std::uint32_t& turns) = 0;
    // The transform's object is going: no turn is owed for a frame from now on.
    virtual void StopOwing() = 0;

protected:
    ~DeferredTurn() = default;
};

}  // namespace vantrell
