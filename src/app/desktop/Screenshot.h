#pragma once
// One picture of the engine's world as it stands, drawn offscreen (SDL's offscreen video driver:
// real GL ES 3 on the software rasteriser, no display needed) and written as a PNG. The engine
// goes back to drawing nothing afterwards, so a headless run pays for GL only at the moment the
// picture is taken (the program loads the window module, which holds this, only then).
#include <ostream>
#include <string>

#include "app/FrameCapture.h"
#include "backends/gles/GlesRenderBackend.h"
#include "engine/render/PngFile.h"

namespace vantrell {

class Engine;

class Screenshot {
public:
    // Draws the current frame at width x height; an empty image, with an error line, when no
    // offscreen GL context can be had. `stats` gets the frame's draw counts when given.
    static Image Take(Engine& engine, int width, int height, RenderStats* stats = nullptr);
    // Take, then write; false (with an error line) when either fails.
    static bool Write(Engine& engine, const std::string& path, int width, int height);
    // Times the drawing of the current frame offscreen (--bench-render), figures on `out`.
    static bool Bench(Engine& engine, const FrameCapture::Settings& settings, std::ostream& out, std::ostream& err);
};

}  // namespace vantrell
