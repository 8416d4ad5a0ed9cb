#pragma once
// Draws one line of label text exactly as the TrueType library behind TextRenderer draws it:
// shaped by HarfBuzz, each glyph rendered by FreeType with light hinting in 256 greys, the
// glyphs' coverage OR-ed into the line's alpha, white ink, the same box and baseline. It keeps
// what that takes (a face and a shaper per pixel size, every glyph met, the shaping buffer and
// the placed glyphs), so a text that changes every frame (the distance of a run, a countdown) is
// drawn anew without allocating once its glyphs have been met. What it cannot draw so (a glyph
// that is not an outline in 256 greys, a line with no width) it declines, and the library draws
// it instead. A test holds its pixels against the library's byte for byte.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vantrell {

class LineComposer {
public:
    // None when the font cannot be opened.
    static std::unique_ptr<LineComposer> Open(const std::string& fontFile, int faceIndex = 0);
    ~LineComposer();
    LineComposer(const LineComposer&) = delete;
    LineComposer& operator=(const LineComposer&) = delete;

    // The line (no line breaks) at `pixelSize` into `rgba`, rows from the top, width x height x 4
    // bytes; the vector keeps its storage. False, with `rgba` untouched, when declined.
    bool Compose(std::string_view utf8, int pixelSize, int& width, int& height, std::vector<std::uint8_t>& rgba);

private:
    struct Impl;
    explicit LineComposer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace vantrell
