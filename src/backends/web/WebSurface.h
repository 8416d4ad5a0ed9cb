#pragma once
// The page's canvas with a WebGL 2 context (GL ES 3 calls), made through emscripten's html5
// interface. The canvas's pixels follow its size on the page times the screen's pixel ratio,
// so the picture is sharp on a phone. The browser may take the context away (a tab in the
// background, a GPU reset); the owner hears of it through the lost and restored handlers.
#include <functional>
#include <memory>
#include <string>

#include "engine/render/RenderSurface.h"

namespace vantrell {

class WebSurface final : public RenderSurface {
public:
    // None, with an error line, when the browser gives no WebGL 2 context. `keepPicture` keeps
    // the last frame readable after it is shown (for tests that look at the canvas).
    static std::unique_ptr<WebSurface> Create(const std::string& canvasSelector, bool keepPicture);
    ~WebSurface() override;
    WebSurface(const WebSurface&) = delete;
    WebSurface& operator=(const WebSurface&) = delete;

    void MakeCurrent() override;
    void DrawableSize(int& width, int& height) const override;
    // The browser shows the frame when the frame's callback returns: nothing to do here.
    void Present() override {}

    // Makes the canvas's pixels match its size on the page; returns whether they changed.
    bool FitToPage();
    // Points on the page (CSS pixels) per canvas pixel, and the canvas's size on the page.
    void PageSize(double& width, double& height) const;

    void OnContextLost(std::function<void()> handler) { lost_ = std::move(handler); }
    void OnContextRestored(std::function<void()> handler) { restored_ = std::move(handler); }
    const std::string& selector() const { return selector_; }

private:
    WebSurface() = default;
    std::string selector_;
    int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    std::function<void()> lost_;
    std::function<void()> restored_;
};

}  // namespace vantrell
