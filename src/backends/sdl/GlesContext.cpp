#include "backends/sdl/GlesContext.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace vantrell {

namespace {

// The GL driver is loaded at run time when the first context opens and unloaded when the last
// one closes. Once loaded it stays: reopening a context is then cheap, and the few blocks the
// driver keeps for itself stay attributable to it in leak reports.
void PinGlDriver() {
    std::vector<std::string> loaded;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            std::string name = info->dlpi_name ? info->dlpi_name : "";
            for (const char* part : {"_dri.so", "libLLVM", "libEGL_mesa", "libglapi", "libgallium"})
                if (name.find(part) != std::string::npos) static_cast<std::vector<std::string>*>(out)->push_back(name);
            return 0;
        },
        &loaded);
    for (const std::string& lib : loaded) dlopen(lib.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

// Chooses the video driver to start. Over the environment too: an empty SDL_VIDEODRIVER would
// otherwise leave SDL to pick any driver it has, the offscreen one included.
void SetVideoDriverHint(const char* name) { SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, name, SDL_HINT_OVERRIDE); }

// Whether SDL's Wayland driver could reach a compositor. Without a runtime folder it cannot, and
// trying anyway has the Wayland library print its own complaint to the terminal.
bool WaylandReachable() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (display && display[0] == '/') return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && runtime[0] == '/';
}

// Starts video on a driver that shows windows to a person. SDL's own choice falls back to its
// offscreen driver when no display answers, which opens a window nobody sees and runs the game
// for ever; a driver named in SDL_VIDEODRIVER is taken as asked.
bool StartDisplayVideo(std::string& why) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && *asked) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        why = fmt::format("cannot start video on \"{}\": {}", asked, SDL_GetError());
        return false;
    }
    std::string tried;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (!name || !std::strcmp(name, "offscreen") || !std::strcmp(name, "dummy") || !std::strcmp(name, "evdev"))
            continue;
        if (!std::strcmp(name, "wayland") && !WaylandReachable()) continue;
        SetVideoDriverHint(name);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        tried += tried.empty() ? name : std::string(", ") + name;
    }
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    why = tried.empty() ? "no display (DISPLAY and WAYLAND_DISPLAY lead nowhere)"
                        : fmt::format("no display answered (tried {})", tried);
    return false;
}

}  // namespace

std::unique_ptr<GlesContext> GlesContext::Create(const GlesContextOptions& options, std::string* why) {
    auto fail = [why](std::string text) {
        if (why) *why = text;
        else Log::Error(text);
        return nullptr;
    };
    std::unique_ptr<GlesContext> c(new GlesContext());
    c->options_ = options;
    const char* want = options.offscreen ? "offscreen" : nullptr;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        // Video already runs (another context of this process): it must be the same driver.
        const char* running = SDL_GetCurrentVideoDriver();
        if (want && running && std::strcmp(running, want) != 0)
            return fail(fmt::format("Window: video already runs on \"{}\", not \"{}\"", running, want));
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return fail(fmt::format("Window: cannot start video: {}", SDL_GetError()));
    } else if (want) {
        SetVideoDriverHint(want);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return fail(fmt::format("Window: cannot start video: {}", SDL_GetError()));
    } else {
        std::string reason;
        if (!StartDisplayVideo(reason)) return fail("Window: " + reason);
    }
    c->videoStarted_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    c->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
    if (!c->window_)
        return fail(fmt::format("Window: cannot open a {}x{} window: {}", options.width, options.height,
                                SDL_GetError()));
    c->gl_ = SDL_GL_CreateContext(c->window_);
    if (!c->gl_) return fail(fmt::format("Window: no OpenGL ES 3 context: {}", SDL_GetError()));
    SDL_GL_MakeCurrent(c->window_, static_cast<SDL_GLContext>(c->gl_));
    PinGlDriver();
    c->vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    return c;
}

GlesContext::~GlesContext() {
    if (gl_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(gl_));
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::uint32_t GlesContext::windowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }

void GlesContext::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
    if (width <= 0 || height <= 0) SDL_GetWindowSize(window_, &width, &height);
}

void GlesContext::MakeCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(gl_)); }

void GlesContext::Swap() { SDL_GL_SwapWindow(window_); }

std::string GlesContext::Describe() const {
    auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_RENDERER) + ", " + str(GL_VERSION);
}

}  // namespace vantrell
