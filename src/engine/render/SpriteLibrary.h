#pragma once
// The pictures sprites are drawn with, by sprite name. The scenes make them in code and register
// them here; a name that was never registered draws as a plain rectangle in the sprite's colour,
// so a missing picture still shows where the sprite is.
#include <map>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"

namespace vantrell {

class SpriteLibrary {
public:
    // Replaces any picture of that name.
    void Register(std::string name, TexturePtr texture);
    // None when unknown.
    TexturePtr Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    std::size_t size() const { return sprites_.size(); }
    void Clear() { sprites_.clear(); }

private:
    std::map<std::string, TexturePtr, std::less<>> sprites_;
};

}  // namespace vantrell
