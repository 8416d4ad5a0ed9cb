#pragma once
// Where a GL renderer draws: a window's context on the desktop, a canvas's WebGL context in a
// browser, an offscreen one for pictures. The renderer asks only these three things of it, so
// the same drawing code runs on every platform.
namespace vantrell {

class RenderSurface {
public:
    virtual ~RenderSurface() = default;
    // Makes the surface's context the one GL calls go to on this thread.
    virtual void MakeCurrent() = 0;
    // In pixels (more than the window's or page's size on a high-density screen).
    virtual void DrawableSize(int& width, int& height) const = 0;
    // Shows what was drawn since the last call.
    virtual void Present() = 0;
};

}  // namespace vantrell
