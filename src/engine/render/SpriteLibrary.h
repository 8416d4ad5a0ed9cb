#pragma once
// The pictures sprites are drawn with, by sprite name. The scenes make them in code and register
// them here; a name that was never registered draws as a plain rectangle in the sprite's colour,
// so a missing picture still shows where the sprite is.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"

namespace vantrell {

class SpriteLibrary {
public:
    using Maker = std::function<TexturePtr()>;

    // Replaces any picture of that name; none removes the name.
    void Register(std::string name, TexturePtr texture);
    // A picture made by `make` the first time it is looked up, then kept: a run that never
    // draws (headless, the tests) never pays for making it. Replaces any picture of that name.
    void RegisterMaker(std::string name, Maker make);
    // None when unknown. Makes a picture registered by its maker on the first look.
    TexturePtr Find(std::string_view name) const;
    // Whether the name is registered, made yet or not; makes nothing.
    bool Contains(std::string_view name) const { return sprites_.find(name) != sprites_.end(); }
    std::size_t size() const { return sprites_.size(); }
    void Clear() { sprites_.clear(); }

private:
    struct Entry {
        TexturePtr texture;
        Maker make;  // empty once made
    };
    // Looking a picture up may make it.
    mutable std::map<std::string, Entry, std::less<>> sprites_;
};

}  // namespace vantrell
