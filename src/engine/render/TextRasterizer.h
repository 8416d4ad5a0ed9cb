#pragma once
// Turns UTF-8 text into pictures for the renderer: white glyphs whose alpha is their coverage,
// so a draw tints them with any colour. Each platform brings its own (a TrueType font on the
// desktop, the page's own text drawing in a browser); the renderer only asks for pictures and
// says when a frame ends, so unused ones can be let go.
#include <cstddef>
#include <string_view>

#include "engine/render/Texture.h"

namespace vantrell {

class TextRasterizer {
public:
    enum class Align { Left, Center, Right };

    virtual ~TextRasterizer() = default;
    // Whether every code point of the text can be drawn (line breaks aside).
    virtual bool HasGlyphs(std::string_view utf8) const = 0;
    // The text at `pixelSize`, lines broken at '\n' and aligned among themselves. None for an
    // empty text or one that cannot be drawn.
    virtual TexturePtr Render(std::string_view utf8, int pixelSize, Align align = Align::Center) = 0;
    // Lets go of pictures not rendered in the last `frames` calls of EndFrame.
    virtual void EndFrame(int frames = 120) = 0;
    virtual std::size_t cachedCount() const = 0;
};

}  // namespace vantrell
