#include "engine/render/SpriteLibrary.h"

namespace vantrell {

void SpriteLibrary::Register(std::string name, TexturePtr texture) {
    if (!texture) {
        sprites_.erase(name);
        return;
    }
    sprites_[std::move(name)] = std::move(texture);
}

TexturePtr SpriteLibrary::Find(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second;
}

}  // namespace vantrell
