#pragma once
// Draws a rope as a strip of a given width through a chain of points: the transforms in `points`
// (the links of a simulated rope, or just its two ends) or, while fewer than two of them are
// alive, the `localPoints` in this object's own space. Switching the renderer off hides the rope.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace vantrell {

class RopeRenderer final : public Renderer {
public:
    float width = 0.1f;
    // Tints the material's colour.
    Color color = Color::White();
    std::vector<Ref<Transform>> points;
    std::vector<Vector3> localPoints;
    // How often the texture repeats per unit of rope length.
    float textureTiling = 1.0f;

    Kind kind() const override { return Kind::Rope; }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<RopeRenderer>(*this); }

    // World positions to draw through, in order; destroyed point transforms are skipped.
    std::vector<Vector3> WorldPoints() const;
    // The same into `out`, which keeps its storage (the renderer's, from one frame to the next).
    void WorldPoints(std::vector<Vector3>& out) const;
    float Length() const;
};

}  // namespace vantrell
