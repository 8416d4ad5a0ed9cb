/*
 * Creates a WebGL 2 context on a canvas found by selector and keeps the canvas's pixel size in
 * step with its size on the page. Create makes the context current, fits the canvas, then
 * registers the loss and restore events, which reach the owner through lost_ and restored_. The
 * destructor removes both callbacks before it destroys the context.
 */
#include "backends/web/WebSurface.h"

#include <emscripten/html5.h>

#include <cmath>

#include "engine/core/Log.h"

namespace vantrell {

std::unique_ptr<WebSurface> WebSurface::Create(const std::string& canvasSelector, bool keepPicture) {
    std::unique_ptr<WebSurface> s(new WebSurface());
    s->selector_ = canvasSelector;
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    a.majorVersion = 2;
    a.minorVersion = 0;
    a.alpha = false;
    a.depth = true;
    a.stencil = false;
    a.antialias = true;
    a.preserveDrawingBuffer = keepPicture;
    a.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE c = emscripten_webgl_create_context(canvasSelector.c_str(), &a);
    // Valid handles are positive; zero or a negative result is an error code.
    if (c <= 0) {
        Log::Errorf("Window: the browser gives no WebGL 2 context on \"{}\" ({})", canvasSelector, int(c));
        return nullptr;
    }
    s->context_ = int(c);
    s->MakeCurrent();
    s->FitToPage();
    // The callbacks keep this raw pointer. It stays valid when the unique_ptr is moved, since the
    // object itself does not move, and the destructor unregisters them.
    WebSurface* self = s.get();
    emscripten_set_webglcontextlost_callback(
        canvasSelector.c_str(), self, EM_FALSE, [](int, const void*, void* user) -> EM_BOOL {
            auto* me = static_cast<WebSurface*>(user);
            Log::Warning("Window: the browser took the WebGL context away");
            if (me->lost_) me->lost_();
            // Asking for it back: the browser then sends the restored event.
            return EM_TRUE;
        });
    emscripten_set_webglcontextrestored_callback(
        canvasSelector.c_str(), self, EM_FALSE, [](int, const void*, void* user) -> EM_BOOL {
            auto* me = static_cast<WebSurface*>(user);
            Log::Info("Window: the WebGL context is back");
            // The context must be current before the handler runs, so that it can create its GL
            // objects again.
            me->MakeCurrent();
            if (me->restored_) me->restored_();
            return EM_TRUE;
        });
    return s;
}

WebSurface::~WebSurface() {
    emscripten_set_webglcontextlost_callback(selector_.c_str(), nullptr, EM_FALSE, nullptr);
    emscripten_set_webglcontextrestored_callback(selector_.c_str(), nullptr, EM_FALSE, nullptr);
    if (context_ > 0) emscripten_webgl_destroy_context(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(context_));
}

void WebSurface::MakeCurrent() { emscripten_webgl_make_context_current(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(context_)); }

void WebSurface::DrawableSize(int& width, int& height) const {
    emscripten_get_canvas_element_size(selector_.c_str(), &width, &height);
}

void WebSurface::PageSize(double& width, double& height) const {
    emscripten_get_element_css_size(selector_.c_str(), &width, &height);
}

bool WebSurface::FitToPage() {
    double cssW = 0, cssH = 0;
    PageSize(cssW, cssH);
    double ratio = emscripten_get_device_pixel_ratio();
    // A width of 360 CSS pixels at a ratio of 2.625 gives 945 canvas pixels. A hidden canvas
    // measures 0 and is held at 1.
    int w = std::max(1, int(std::lround(cssW * ratio)));
    int h = std::max(1, int(std::lround(cssH * ratio)));
    int curW = 0, curH = 0;
    DrawableSize(curW, curH);
    // Setting a canvas's size clears it and reallocates its buffer even when the numbers are the
    // same, so an equal size returns early.
    if (w == curW && h == curH) return false;
    emscripten_set_canvas_element_size(selector_.c_str(), w, h);
    return true;
}

}  // namespace vantrell
