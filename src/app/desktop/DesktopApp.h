#pragma once
// The game in a window: SDL events in, frames of the engine, pictures out through GL ES 3, sound
// through the default device. The loop paces itself to the display (vsync) and, where swapping
// does not wait, to 60 frames a second by sleeping, so an idle menu leaves the processor alone.
// Losing focus or being minimised pauses the frame loop and the sound; coming back resumes
// without a jump in game time, as a frame is never longer than `maxFrameSeconds`. Closing the
// window ends the loop between two frames. The program reaches it through the window module
// (WindowBackends.h), as a GameWindow; the tests link it directly.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/desktop/DesktopOptions.h"
#include "app/desktop/GameWindow.h"
#include "engine/core/Math.h"

namespace vantrell {

class Engine;
class GlesContext;
class GlesRenderBackend;
class MixerAudioBackend;
class SdlInputFeeder;

class DesktopApp : public GameWindow {
public:
    // None, with an error line, when no window can be opened (no display).
    // With `why`, the reason of a failure goes there instead of the log.
    static std::unique_ptr<DesktopApp> Open(Engine& engine, DesktopOptions options, std::string* why = nullptr);
    ~DesktopApp() override;
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // Runs frames until the window is closed, or `quit` says so after a frame; `beforeFrame`
    // plays from outside (script, autoplay) before each. Returns the frames run.
    long Run(const std::function<void(Engine&)>& beforeFrame = {}, const std::function<bool()>& quit = {}) override;
    // One turn of the loop: the window's events (waiting for them while paused), then one
    // frame unless paused or closing. Returns whether a frame ran.
    bool Tick(const std::function<void(Engine&)>& beforeFrame = {});
    // Asks the loop to end after the current frame.
    void Close() { closing_ = true; }
    bool closing() const { return closing_; }

    // Focus and minimising; the loop calls them on the window's events.
    void Pause();
    void Resume();
    bool paused() const { return paused_; }

    // A left-button press or release at a canvas point, as a real mouse event of this window,
    // for scripted runs of the desktop game.
    void PushMouse(bool down, Vector2 canvasPixel) override;
    // The window manager's events, queued like real ones: focus gone or back, close asked.
    void PushFocus(bool gained);
    void PushClose();

    // The engine's current frame drawn by this window's renderer and read back.
    Image Picture() override;

    GlesRenderBackend& renderer() { return *renderer_; }
    // Null when playing silence.
    MixerAudioBackend* mixer() { return mixer_; }
    long framesRun() const { return frames_; }
    // Seconds from process start to the first frame shown; negative until then.
    double firstFrameSeconds() const { return firstFrame_; }
    // The pace of the loop: the engine's target frame rate once the game has set one (the game
    // controller fixes it), the window's own setting until then.
    int FramesPerSecond() const;

private:
    DesktopApp(Engine& engine, DesktopOptions options);
    void HandleEvents(bool wait);
    void ShowFrame();

    Engine& engine_;
    DesktopOptions options_;
    std::unique_ptr<GlesContext> context_;
    GlesRenderBackend* renderer_ = nullptr;  // owned by the engine's render world
    MixerAudioBackend* mixer_ = nullptr;     // owned by the engine's audio system
    std::unique_ptr<SdlInputFeeder> feeder_;
    bool paused_ = false;
    bool minimised_ = false;
    bool focused_ = true;
    bool closing_ = false;
    // The next frame is one frame of the target rate long (the first, or the one after a pause).
    bool fresh_ = true;
    std::chrono::steady_clock::time_point last_;
    long frames_ = 0;
    double firstFrame_ = -1;
};

}  // namespace vantrell
