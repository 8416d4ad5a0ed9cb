#pragma once
// A window with an OpenGL ES 3 context, made with SDL: a real one on the desktop, or one on SDL's
// offscreen video driver, which gives a real GL context (software, on llvmpipe) with no display
// at all, for screenshots and render tests. The context is current on the thread that made it.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/RenderSurface.h"

struct SDL_Window;

namespace vantrell {

struct GlesContextOptions {
    int width = 720;
    int height = 1280;
    // SDL's offscreen video driver instead of the desktop's.
    bool offscreen = false;
    // A window that is never shown (the offscreen driver's are never shown anyway).
    bool hidden = false;
    bool resizable = true;
    bool vsync = true;
    std::string title = "Vantrell";
};

class GlesContext final : public RenderSurface {
public:
    // None, with an error line, when SDL or GL cannot give one; with `why`, the reason goes there
    // instead of the log, for a caller that says it in its own words.
    static std::unique_ptr<GlesContext> Create(const GlesContextOptions& options, std::string* why = nullptr);
    ~GlesContext() override;
    GlesContext(const GlesContext&) = delete;
    GlesContext& operator=(const GlesContext&) = delete;

    SDL_Window* window() const { return window_; }
    std::uint32_t windowId() const;
    bool offscreen() const { return options_.offscreen; }
    // Whether swapping waits for the display's refresh (the loop paces itself otherwise).
    bool vsync() const { return vsync_; }
    // In pixels (more than the window's size on a high-density screen).
    void DrawableSize(int& width, int& height) const override;
    void MakeCurrent() override;
    void Swap();
    void Present() override { Swap(); }
    // GL_RENDERER and GL_VERSION, for the log.
    std::string Describe() const;

private:
    GlesContext() = default;
    GlesContextOptions options_;
    SDL_Window* window_ = nullptr;
    void* gl_ = nullptr;  // SDL_GLContext
    bool vsync_ = false;
    bool videoStarted_ = false;
};

}  // namespace vantrell
