#pragma once
// A box in the object's own axes: `size` across, centred on `center`, both in local units, so it
// turns and scales with its object.
#include <cstring>

#include "engine/physics/Collider.h"
#include "engine/physics/ShapeVector.h"

namespace vantrell {

class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider& o) : Collider(o), size(this, o.size), center(this, o.center) {}

    ShapeVector size{this, Vector3::One()};
    ShapeVector center{this, Vector3{}};

    Obb WorldBox() const override;
    float ReachBound() const override;
    ShapeKey shapeKey() const override { return {size, center}; }
    // Bit for bit: a cheap test, and a changed zero only costs a lookup.
    bool HasShape(const ShapeKey& key) const override {
        return std::memcmp(&key.size, static_cast<const Vector3*>(&size), sizeof(Vector3)) == 0 &&
               std::memcmp(&key.center, static_cast<const Vector3*>(&center), sizeof(Vector3)) == 0;
    }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<BoxCollider>(*this); }
};

}  // namespace vantrell
