/*
 * Makes a shared material from a name, colour and texture, leaving its other fields at their
 * defaults.
 */
#include "engine/render/Material.h"

namespace vantrell {

std::shared_ptr<Material> Material::Create(std::string name, Color color, TexturePtr mainTexture) {
    auto m = std::make_shared<Material>(std::move(name));
    m->color = color;
    m->mainTexture = std::move(mainTexture);
    return m;
}

}  // namespace vantrell
