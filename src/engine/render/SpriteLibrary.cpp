/*
 * Holds under each name either a finished texture or a maker, which the first Find turns into a
 * texture.
 */
#include "engine/render/SpriteLibrary.h"

namespace vantrell {

void SpriteLibrary::Register(std::string name, TexturePtr texture) {
    if (!texture) {
        sprites_.erase(name);
        return;
    }
    sprites_[std::move(name)] = Entry{std::move(texture), {}};
}

void SpriteLibrary::RegisterMaker(std::string name, Maker make) {
    if (!make) {
        sprites_.erase(name);
        return;
    }
    sprites_[std::move(name)] = Entry{nullptr, std::move(make)};
}

TexturePtr SpriteLibrary::Find(std::string_view name) const {
    auto it = sprites_.find(name);
    if (it == sprites_.end()) return nullptr;
    Entry& e = it->second;
    if (e.make) {
        // Taken out first: whatever the maker does, it runs once.
        Maker make = std::move(e.make);
        // A moved-from std::function has an unspecified state, so it is emptied explicitly; a
        // maker that returned none is not asked again either.
        e.make = nullptr;
        e.texture = make();
    }
    return e.texture;
}

}  // namespace vantrell
