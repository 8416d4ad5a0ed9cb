#pragma once
// Turns UTF-8 text into pictures with a TrueType font (SDL_ttf): white glyphs whose alpha is
// their coverage, so a draw tints them with any colour. The desktop font has the Chinese glyphs
// the game's texts need; a font without them would draw empty boxes, so HasGlyphs checks a text
// code point by code point. Pictures are cached by text and size, and the ones not asked for
// over a number of frames are let go.
//
// A line is drawn by a LineComposer, to the same pixels as the library's, from glyphs it keeps;
// the pictures and cache entries let go are kept for the next texts. So a text that changes every
// frame (the distance of a run) is drawn anew without allocating once the run has warmed up.
// Text with line breaks, or that the composer declines, is drawn by the library itself.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>
#include <utility>

#include "engine/render/TextRasterizer.h"
#include "backends/sdl/LineComposer.h"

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
    // Text, pixel size and alignment; looked up by a view of the text, so finding a picture
    // already made copies nothing.
    struct Key {
        std::string text;
        int size;
        int align;
    };
    struct KeyView {
        std::string_view text;
        int size;
        int align;
    };
    struct KeyLess {
        using is_transparent = void;
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            return std::tuple(std::string_view(a.text), a.size, a.align) <
                   std::tuple(std::string_view(b.text), b.size, b.align);
        }
    };
    using Cache = std::map<Key, Entry, KeyLess>;
    // How many let-go pictures and cache entries are kept for new texts.
    static constexpr std::size_t kSpare = 256;

    TextRenderer() = default;
    // The library's own drawing of the text into `pixels`; false when it cannot draw it.
    bool DrawWithLibrary(std::string_view utf8, int pixelSize, Align align, int& width, int& height,
                         std::vector<std::uint8_t>& pixels);
    // A let-go picture, one whose pixels hold `bytes` without growing when there is one; none
    // when none is kept.
    TexturePtr TakeSpare(std::size_t bytes);
    // The picture of the text drawn longest ago, taken out of the cache to be drawn over; none
    // when every one was drawn in this frame or the last. A text that changes every frame thus
    // cycles through a few pictures, whatever the pace of its changes, instead of adding one
    // picture per text until EndFrame lets them go.
    TexturePtr TakeLeastRecent();

    void* font_ = nullptr;  // TTF_Font
    bool ownsTtf_ = false;
    std::unique_ptr<LineComposer> composer_;
    Cache cache_;
    std::uint64_t frame_ = 0;
    std::vector<std::uint8_t> drawn_;  // the last text's pixels, before they go into a picture
    std::vector<TexturePtr> spareTextures_;
    std::vector<Cache::node_type> spareEntries_;
};

}  // namespace vantrell
