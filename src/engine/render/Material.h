#pragma once
// How a surface looks: a main texture tinted by a colour, with the texture's offset and scale.
// Materials are shared by the renderers that list them (changing a shared one changes them all,
// as the theme and mask materials rely on); Renderer::material() gives a renderer its own copy.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace vantrell {

class Material {
public:
    Material() = default;
    explicit Material(std::string name_) : name(std::move(name_)) {}
    static std::shared_ptr<Material> Create(std::string name, Color color = Color::White(),
                                            TexturePtr mainTexture = nullptr);

    std::string name;
    // None draws the colour alone.
    TexturePtr mainTexture;
    Color color = Color::White();
    Vector2 mainTextureOffset{0, 0};
    Vector2 mainTextureScale{1, 1};
    // Drawn at its full colour, not shaded by the light: glowing surfaces (the magma), skies.
    bool unlit = false;
    // A renderer's own copy of a shared material (Renderer::material()), under that material's name.
    bool instance = false;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace vantrell
