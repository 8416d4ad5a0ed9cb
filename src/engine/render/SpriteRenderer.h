#pragma once
// A flat picture in the world (the full-screen mask, signs): a sprite by name, tinted by a colour
// whose alpha fades it.
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace vantrell {

class SpriteRenderer final : public Renderer {
public:
    std::string sprite;
    Color color = Color::White();
    // World units, in the local x-y plane.
    Vector2 size{1, 1};
    bool flipX = false;
    bool flipY = false;

    Kind kind() const override { return Kind::Sprite; }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<SpriteRenderer>(*this); }
};

}  // namespace vantrell
