#pragma once
// A box in the object's own axes: `size` across, centred on `center`, both in local units, so it
// turns and scales with its object.
#include <cstring>

#include "engine/physics/Collider.h"

namespace vantrell {

class BoxCollider final : public Collider {
public:
    Vector3 size = Vector3::One();
    Vector3 center;

    Obb WorldBox() const override;
    float ReachBound() const override;
    ShapeKey shapeKey() const override { return {size, center}; }
    // Bit for bit: a cheap test, and a changed zero only costs a lookup.
    bool HasShape(const ShapeKey& key) const override {
        return std::memcmp(&key.size, &size, sizeof size) == 0 && std::memcmp(&key.center, &center, sizeof center) == 0;
    }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<BoxCollider>(*this); }
};

}  // namespace vantrell
