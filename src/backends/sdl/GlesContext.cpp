#include "backends/sdl/GlesContext.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>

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

}  // namespace

std::unique_ptr<GlesContext> GlesContext::Create(const GlesContextOptions& options) {
    std::unique_ptr<GlesContext> c(new GlesContext());
    c->options_ = options;
    const char* want = options.offscreen ? "offscreen" : nullptr;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        // Video already runs (another context of this process): it must be the same driver.
        const char* running = SDL_GetCurrentVideoDriver();
        if (want && running && std::strcmp(running, want) != 0) {
            Log::Errorf("Window: video already runs on \"{}\", not \"{}\"", running, want);
            return nullptr;
        }
    } else if (want) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, want);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Errorf("Window: cannot start video: {}", SDL_GetError());
        return nullptr;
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
    if (!c->window_) {
        Log::Errorf("Window: cannot open a {}x{} window: {}", options.width, options.height, SDL_GetError());
        return nullptr;
    }
    c->gl_ = SDL_GL_CreateContext(c->window_);
    if (!c->gl_) {
        Log::Errorf("Window: no OpenGL ES 3 context: {}", SDL_GetError());
        return nullptr;
    }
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
