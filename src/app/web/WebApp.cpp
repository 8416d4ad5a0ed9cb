/*
 * Runs the game inside a browser page. Start brings the host up, attaches the page's renderer,
 * sound and input to the engine and launches the game; Frame then advances and draws it once per
 * call until the run ends. The browser's visibility event reaches SetHidden, which pauses the
 * sound and makes Frame skip its work. Once End has set ended_, neither Frame nor SetHidden does
 * anything more.
 */
#include "app/web/WebApp.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <iostream>

#include <fmt/format.h>

#include "app/ClickTarget.h"
#include "app/FrameClock.h"
#include "backends/gles/GlesRenderBackend.h"
#include "backends/web/WebAudioBackend.h"
#include "backends/web/WebInputFeeder.h"
#include "backends/web/WebPreferenceStore.h"
#include "backends/web/WebShareSheet.h"
#include "backends/web/WebSurface.h"
#include "backends/web/WebTextRasterizer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/host/Resources.h"
#include "engine/render/Letterbox.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Engine.h"

namespace vantrell {

namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;
// Caps the game time of one real-time paint: after a 0.5 s stall the game moves on by 0.1 s only.
constexpr double kMaxFrameSeconds = 0.1;

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    static_cast<WebApp*>(user)->SetHidden(e->hidden);
    return EM_FALSE;
}
}  // namespace

WebApp::WebApp(AppOptions options, int framesPerPaint)
    : host_(std::move(options), std::cout, std::cerr), framesPerPaint_(framesPerPaint) {}

// Also runs after a failed Start: renderer_ and audio_ are still null if Start stopped before
// reaching them. The visibility callback holds a raw pointer to this object, so it is removed
// first.
WebApp::~WebApp() {
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    feeder_.reset();
    // The backends go while their canvas is still there.
    if (renderer_) host_.engine().render().SetBackend(nullptr);
    if (audio_) host_.engine().audio().SetBackend(nullptr);
}

int WebApp::Start() {
    host_.SetResources(std::make_unique<Resources>(kAssets));
    host_.SetStore(WebPreferenceStore::Open(kStoreName));
    if (int code = host_.Start(); code != GameHost::kExitOk) return code;
    Engine& engine = host_.engine();
    engine.SetShareSheet(std::make_unique<WebShareSheet>());
    // The last picture stays readable, so the page (and a test) can look at the canvas.
    surface_ = WebSurface::Create(kCanvas, true);
    if (!surface_) return GameHost::kExitFailure;
    auto renderer = GlesRenderBackend::Create(*surface_, std::make_unique<WebTextRasterizer>());
    if (!renderer) return GameHost::kExitFailure;
    renderer_ = renderer.get();
    engine.render().SetBackend(std::move(renderer));
    surface_->OnContextLost([this] { renderer_->ContextLost(); });
    surface_->OnContextRestored([this] { renderer_->ContextRestored(); });
    auto audio = std::make_unique<WebAudioBackend>();
    audio_ = audio.get();
    engine.audio().SetBackend(std::move(audio));
    feeder_ = std::make_unique<WebInputFeeder>(engine.input(), *surface_);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
    int w = 0, h = 0;
    surface_->DrawableSize(w, h);
    Log::Infof("Web: {}x{} canvas pixels, WebGL 2", w, h);
    host_.Launch();
    host_.SetEnding("the page's close");
    // The event reports changes only, so a page opened in a hidden tab has to be asked for its
    // state here.
    EmscriptenVisibilityChangeEvent v{};
    if (emscripten_get_visibility_status(&v) == EMSCRIPTEN_RESULT_SUCCESS && v.hidden) SetHidden(true);
    return GameHost::kExitOk;
}

void WebApp::SetHidden(bool hidden) {
    // Repeated reports are dropped, so each pause of the sound is matched by at most one resume.
    if (hidden == hidden_ || ended_) return;
    hidden_ = hidden;
    if (hidden) {
        // A finger held when the tab went away would otherwise stay down.
        feeder_->ReleaseAll();
        audio_->PauseAll();
        Log::Info("Web: the tab is hidden: the game pauses");
    } else {
        // Browsers hold back paints for a hidden tab, so last_ may be old by now; this makes the
        // next frame ignore the elapsed time.
        fresh_ = true;
        audio_->ResumeAll();
        Log::Info("Web: the tab is shown again: the game goes on");
    }
}

bool WebApp::Frame() {
    if (ended_) return false;
    double now = emscripten_get_now() / 1000.0;
    double dt = now - last_;
    last_ = now;
    if (hidden_) return true;
    // On the very first frame last_ is still 0, so the difference would be the whole clock
    // reading; one nominal frame replaces it.
    if (fresh_) dt = kFrameSeconds;
    fresh_ = false;
    dt = std::clamp(dt, 0.0, kMaxFrameSeconds);
    surface_->FitToPage();
    Engine& engine = host_.engine();
    const int steps = framesPerPaint_ > 0 ? framesPerPaint_ : 1;
    // The fast-forward replaces the measured time: with framesPerPaint_ at 4 and a fixedDt of
    // 1/60, one paint advances the game by 4/60 s. The loop stops early if a step ends the run.
    if (framesPerPaint_ > 0) dt = host_.options().fixedDt;
    for (int i = 0; i < steps && !ended_; ++i) {
        host_.BeforeFrame();
        engine.Step(float(dt));
        host_.CountFrame();
        if (host_.DriversQuit()) {
            End();
        } else if (host_.TimeUp()) {
            host_.SetEnding("--duration");
            End();
        }
    }
    // Drawn once however many steps ran, and also after the step that ended the run, so the final
    // state reaches the canvas.
    engine.render().Render();
    return !ended_;
}

void WebApp::End() {
    ended_ = true;
    code_ = host_.Finish();
}

std::string WebApp::Status() const {
    auto& host = const_cast<GameHost&>(host_);
    return fmt::format(R"({{"frames":{},"time":{:.4f},"paused":{},"ended":{},"code":{}}})", host.frames(),
                       FrameClock::NextFrameTime(host.engine()), hidden_ ? "true" : "false",
                       ended_ ? "true" : "false", code_);
}

// Goes from canvas point to drawable pixels to page points: if 900 drawable pixels span 450 page
// points, pixel x 600 gives 300.00. The result shares status_ with StatusText, so a call to either
// replaces the text the other returned.
const char* WebApp::PagePointText(const char* buttonPath) {
    status_.clear();
    auto canvas = ClickTarget(host_.engine(), buttonPath);
    if (!canvas) return status_.c_str();
    int w = 0, h = 0;
    surface_->DrawableSize(w, h);
    double cssW = 0, cssH = 0;
    surface_->PageSize(cssW, cssH);
    Vector2 at = Letterbox(w, h).ToDrawable(*canvas);
    status_ = fmt::format("{:.2f},{:.2f}", at.x * cssW / std::max(w, 1), at.y * cssH / std::max(h, 1));
    return status_.c_str();
}

const char* WebApp::StatusText() {
    status_ = Status();
    return status_.c_str();
}

}  // namespace vantrell
