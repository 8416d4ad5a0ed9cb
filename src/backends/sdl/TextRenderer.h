#pragma once
// Turns UTF-8 text into pictures with a TrueType font (SDL_ttf): white glyphs whose alpha is
// their coverage, so a draw tints them with any colour. The desktop font has the Chinese glyphs
// the game's texts need; a font without them would draw empty boxes, so HasGlyphs checks a text
// code point by code point. Pictures are cached by text and size, and the ones not asked for
// over a number of frames are let go.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/render/TextRasterizer.h"

namespace vantrell {

class TextRenderer final : public TextRasterizer {
public:
    // The font file with the Chinese glyphs, looked for among the installed fonts; empty when
    // none is installed. The app finds it through its resources (FindFont) instead.
    static std::string DefaultFont();

    // None, with an error line, when the font cannot be opened.
    static std::unique_ptr<TextRenderer> Open(const std::string& fontFile = DefaultFont(), int faceIndex = 0);
    ~TextRenderer() override;
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Whether the font has a glyph for every code point of the text (line breaks aside).
    bool HasGlyphs(std::string_view utf8) const override;
    // The text at `pixelSize`, lines broken at '\n' and aligned among themselves. None for an
    // empty text or one the font cannot draw.
    TexturePtr Render(std::string_view utf8, int pixelSize, Align align = Align::Center) override;
    // Lets go of pictures not rendered in the last `frames` calls of EndFrame.
    void EndFrame(int frames = 120) override;
    std::size_t cachedCount() const override { return cache_.size(); }

private:
    struct Entry {
        TexturePtr texture;
        std::uint64_t lastUsed = 0;
    };
    TextRenderer() = default;
    void* font_ = nullptr;  // TTF_Font
    bool ownsTtf_ = false;
    std::map<std::tuple<std::string, int, int>, Entry> cache_;
    std::uint64_t frame_ = 0;
};

}  // namespace vantrell
