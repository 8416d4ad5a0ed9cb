#pragma once
// Text drawn by the page: the browser's own text drawing on a 2D canvas, with the fonts of the
// device, which on a phone have the Chinese glyphs. Pictures are cached by text and size like
// the desktop's, and the ones not asked for over a number of frames are let go.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "engine/render/TextRasterizer.h"

namespace vantrell {

class WebTextRasterizer final : public TextRasterizer {
public:
    // The browser draws whatever it has a font for.
    bool HasGlyphs(std::string_view) const override { return true; }
    TexturePtr Render(std::string_view utf8, int pixelSize, Align align = Align::Center) override;
    void EndFrame(int frames = 120) override;
    std::size_t cachedCount() const override { return cache_.size(); }

private:
    struct Entry {
        TexturePtr texture;
        std::uint64_t lastUsed = 0;
    };
    std::map<std::tuple<std::string, int, int>, Entry> cache_;
    std::uint64_t frame_ = 0;
};

}  // namespace vantrell
