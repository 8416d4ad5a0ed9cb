#pragma once
// The game in a browser page: the host's start-up with the page's backends (the canvas's WebGL 2
// context, the browser's text, sound and storage, the share sheet), then one frame each time the
// browser is about to paint. A hidden tab runs no frames and its sound is suspended; the first
// frame back is one frame long, so game time never jumps. The page's script reads how the run
// goes (Status) and, with a trace, every trace line from the page's file system.
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "app/GameHost.h"

namespace vantrell {

class GlesRenderBackend;
class WebAudioBackend;
class WebInputFeeder;
class WebSurface;

class WebApp {
public:
    static constexpr const char* kCanvas = "#canvas";
    static constexpr const char* kAssets = "/assets";
    static constexpr const char* kStoreName = "vantrell.prefs";

    // `framesPerPaint` > 0: that many frames of the fixed frame time each paint (a fast-forward
    // for tests and demos) instead of the real time since the last paint.
    WebApp(AppOptions options, int framesPerPaint = 0);
    ~WebApp();
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

    // Starts the game and hands the frames to the browser; an exit code when it cannot start.
    int Start();
    // One frame; false once the run has ended.
    bool Frame();
    void SetHidden(bool hidden);

    // {"frames":N,"time":S,"paused":B,"ended":B,"code":C,"audio":"..."} for the page's script.
    std::string Status() const;
    // The same, kept until the next call.
    const char* StatusText();
    // Where a button ("Panel/ButtonName", as a script's click names it) shows on the page: "x,y"
    // in page points from the canvas's top left, or "" when it is not on screen. For tests that
    // touch it as a player would.
    const char* PagePointText(const char* buttonPath);

private:
    void End();

    GameHost host_;
    std::unique_ptr<WebSurface> surface_;
    GlesRenderBackend* renderer_ = nullptr;  // owned by the engine's render world
    WebAudioBackend* audio_ = nullptr;       // owned by the engine's audio system
    std::unique_ptr<WebInputFeeder> feeder_;
    bool hidden_ = false;
    bool fresh_ = true;
    bool ended_ = false;
    int code_ = 0;
    int framesPerPaint_ = 0;
    double last_ = 0;
    std::string status_;
};

}  // namespace vantrell
