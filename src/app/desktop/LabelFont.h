#pragma once
// The font the desktop draws labels with, found through the resources: one shipped with the
// game, else the installed one with the Chinese glyphs.
#include <memory>

#include "backends/sdl/TextRenderer.h"

namespace vantrell {

class Resources;

class LabelFont {
public:
    // None, with an error line, when no such font can be found or opened (labels are skipped).
    static std::unique_ptr<TextRenderer> Open(const Resources& resources);
};

}  // namespace vantrell
