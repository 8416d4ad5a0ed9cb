#pragma once
// The game's open window as the program sees it: the window module makes one (see
// WindowBackends.h), so the program itself needs none of the window's libraries.
#include <functional>

#include "engine/core/Math.h"
#include "engine/render/PngFile.h"

namespace vantrell {

class Engine;

class GameWindow {
public:
    virtual ~GameWindow() = default;

    // Runs frames until the window is closed, or `quit` says so after a frame; `beforeFrame`
    // plays from outside (script, autoplay) before each. Returns the frames run.
    virtual long Run(const std::function<void(Engine&)>& beforeFrame, const std::function<bool()>& quit) = 0;
    // A left-button press or release at a canvas point, as a real mouse event of this window.
    virtual void PushMouse(bool down, Vector2 canvasPixel) = 0;
    // Draws the engine's current frame with the window's renderer and reads it back.
    virtual Image Picture() = 0;
};

}  // namespace vantrell
