#include "app/desktop/DesktopApp.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#include "app/ProcessClock.h"
#include "app/desktop/LabelFont.h"
#include "engine/audio/AudioSystem.h"
#include "backends/sdl/MixerAudioBackend.h"
#include "engine/core/Log.h"
#include "backends/sdl/SdlInputFeeder.h"
#include "backends/sdl/GlesContext.h"
#include "backends/gles/GlesRenderBackend.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Engine.h"
#include "scenes/AudioClips.h"

namespace vantrell {

DesktopApp::DesktopApp(Engine& engine, DesktopOptions options) : engine_(engine), options_(std::move(options)) {}

std::unique_ptr<DesktopApp> DesktopApp::Open(Engine& engine, DesktopOptions options, std::string* why) {
    std::unique_ptr<DesktopApp> app(new DesktopApp(engine, options));
    GlesContextOptions c;
    c.width = options.width;
    c.height = options.height;
    c.hidden = options.hidden;
    c.offscreen = options.offscreen;
    c.vsync = options.vsync;
    c.title = options.title;
    app->context_ = GlesContext::Create(c, why);
    if (!app->context_) return nullptr;
    auto renderer = GlesRenderBackend::Create(*app->context_, LabelFont::Open(engine.resources()));
    if (!renderer) return nullptr;
    app->renderer_ = renderer.get();
    engine.render().SetBackend(std::move(renderer));
    Log::Infof("Window: {}x{} on {}, {}", options.width, options.height, app->context_->Describe(),
               app->context_->vsync() ? "vsync" : "paced by sleeping");
    if (options.audio) {
        // Mixed at the rate and in the one channel the game's sounds are made in: nothing is
        // lost, and the long music tracks take a quarter of the memory they would in stereo at
        // 44.1 kHz.
        if (auto mixer = MixerAudioBackend::Open(AudioClips::kFrequency, 1)) {
            app->mixer_ = mixer.get();
            engine.audio().SetBackend(std::move(mixer));
        }
    }
    app->feeder_ = std::make_unique<SdlInputFeeder>(engine.input());
    int w = 0, h = 0;
    SDL_GetWindowSize(app->context_->window(), &w, &h);
    app->feeder_->SetWindowSize(w, h);
    return app;
}

DesktopApp::~DesktopApp() {
    // The backends go while their window and device are still there.
    if (renderer_) engine_.render().SetBackend(nullptr);
    if (mixer_) engine_.audio().SetBackend(nullptr);
}

void DesktopApp::Pause() {
    if (paused_) return;
    paused_ = true;
    // A finger held when the window went away would otherwise stay down.
    feeder_->ReleaseAll();
    if (mixer_) mixer_->PauseAll();
}

void DesktopApp::Resume() {
    if (!paused_) return;
    paused_ = false;
    fresh_ = true;
    if (mixer_) mixer_->ResumeAll();
}

void DesktopApp::PushMouse(bool down, Vector2 canvas) {
    Vector2 at = feeder_->letterbox().ToDrawable(canvas);
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = context_->windowId();
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = int(at.x);
    e.button.y = int(at.y);
    SDL_PushEvent(&e);
}

Image DesktopApp::Picture() {
    engine_.render().Render();
    return renderer_->ReadPixels();
}

void DesktopApp::PushFocus(bool gained) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = context_->windowId();
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
}

void DesktopApp::PushClose() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

void DesktopApp::HandleEvents(bool wait) {
    SDL_Event e;
    // While paused the loop sleeps in the event queue instead of running frames.
    bool got = wait ? SDL_WaitEventTimeout(&e, 100) != 0 : SDL_PollEvent(&e) != 0;
    while (got) {
        switch (e.type) {
            case SDL_QUIT: closing_ = true; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN: minimised_ = true; break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: feeder_->SetWindowSize(e.window.data1, e.window.data2); break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        // Uncovered while paused: show the last picture again.
                        if (paused_) ShowFrame();
                        break;
                    case SDL_WINDOWEVENT_CLOSE: closing_ = true; break;
                    default: break;
                }
                break;
            case SDL_KEYDOWN:
                // F11 or Alt+Enter: the whole screen, the picture letterboxed in it, and back.
                if (!e.key.repeat && (e.key.keysym.sym == SDLK_F11 ||
                                      (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                    SDL_Window* w = context_->window();
                    bool full = SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                    SDL_SetWindowFullscreen(w, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                    break;
                }
                feeder_->Feed(e);
                break;
            default: feeder_->Feed(e); break;
        }
        got = SDL_PollEvent(&e) != 0;
    }
    bool away = !focused_ || minimised_;
    if (away && !paused_) Pause();
    if (!away && paused_) Resume();
}

void DesktopApp::ShowFrame() {
    engine_.render().Render();
    context_->Present();
    if (firstFrame_ < 0) {
        firstFrame_ = ProcessClock::SecondsSinceStart();
        Log::Infof("Window: first frame shown {:.2f} s after start", firstFrame_);
    }
}

bool DesktopApp::Tick(const std::function<void(Engine&)>& beforeFrame) {
    HandleEvents(paused_);
    if (closing_ || paused_) return false;
    auto now = std::chrono::steady_clock::now();
    double dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    if (fresh_) dt = 1.0 / FramesPerSecond();
    fresh_ = false;
    if (options_.fixedStep > 0) dt = options_.fixedStep;
    // A stall (a drag of the window, a slow machine) never makes game time jump.
    dt = std::min(dt, options_.maxFrameSeconds);
    if (beforeFrame) beforeFrame(engine_);
    engine_.Step(float(dt));
    ++frames_;
    ShowFrame();
    return true;
}

int DesktopApp::FramesPerSecond() const {
    int asked = engine_.time().targetFrameRate();
    return asked > 0 ? asked : std::max(options_.framesPerSecond, 1);
}

long DesktopApp::Run(const std::function<void(Engine&)>& beforeFrame, const std::function<bool()>& quit) {
    using Clock = std::chrono::steady_clock;
    long ran = 0;
    while (!closing_) {
        auto start = Clock::now();
        // Asked afresh each frame: the game sets its rate when its world is built.
        const auto period = std::chrono::duration<double>(1.0 / FramesPerSecond());
        if (!Tick(beforeFrame)) continue;
        ++ran;
        if (quit && quit()) break;
        // Where swapping does not wait for the display, sleeping keeps to the frame rate.
        auto spent = Clock::now() - start;
        if (spent < period) std::this_thread::sleep_for(period - spent);
    }
    return ran;
}

}  // namespace vantrell
