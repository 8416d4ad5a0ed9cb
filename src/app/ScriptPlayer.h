#pragma once
// Plays an input script: before each frame, applies every command whose time the frame has
// reached. Pointer commands go through the engine's input feeders, native answers are posted to
// the bridge's scene object and arrive at the start of the frame, quit ends the run after it.
#include <cstddef>
#include <functional>

#include "app/FrameDriver.h"
#include "app/InputScript.h"
#include "platform/GameBridge.h"

namespace vantrell {

class ScriptPlayer : public FrameDriver {
public:
    // The scene object of the native bridge, which receives the script's `native` lines.
    static constexpr const char* kBridgeObjectName = GameBridge::OBJECT_NAME;

    explicit ScriptPlayer(InputScript script) : script_(std::move(script)) {}

    // Where presses and releases go instead of the engine's input: the window sends them as
    // real mouse events of its own, so a scripted run takes the path a person's clicks take.
    using PointerSink = std::function<void(bool down, Vector2 canvasPixel)>;
    void SetPointerSink(PointerSink sink) { pointerSink_ = std::move(sink); }

    void BeforeFrame(Engine& engine) override;
    bool WantsToQuit() const override { return quit_; }

    // Whether every command up to the end or the quit has been applied.
    bool Done() const { return quit_ || next_ >= script_.commands().size(); }
    const InputScript& script() const { return script_; }

private:
    void Apply(Engine& engine, const ScriptCommand& command);
    void PressThenRelease(Engine& engine, Vector2 position);
    void Press(Engine& engine, Vector2 position);
    void Release(Engine& engine);

    InputScript script_;
    std::size_t next_ = 0;
    // A tap or click pressed before the last frame; its release goes before the next one.
    bool releasePending_ = false;
    bool quit_ = false;
    PointerSink pointerSink_;
    Vector2 lastPress_;
};

}  // namespace vantrell
