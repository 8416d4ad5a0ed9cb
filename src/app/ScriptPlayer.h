#pragma once
// Plays an input script: before each frame, applies every command whose time the frame has
// reached. Pointer commands go through the engine's input feeders, native answers are posted to
// the bridge's scene object and arrive at the start of the frame, quit ends the run after it.
#include <cstddef>

#include "app/FrameDriver.h"
#include "app/InputScript.h"
#include "platform/GameBridge.h"

namespace vantrell {

class ScriptPlayer : public FrameDriver {
public:
    // The scene object of the native bridge, which receives the script's `native` lines.
    static constexpr const char* kBridgeObjectName = GameBridge::OBJECT_NAME;

    explicit ScriptPlayer(InputScript script) : script_(std::move(script)) {}

    void BeforeFrame(Engine& engine) override;
    bool WantsToQuit() const override { return quit_; }

    // Whether every command up to the end or the quit has been applied.
    bool Done() const { return quit_ || next_ >= script_.commands().size(); }
    const InputScript& script() const { return script_; }

private:
    void Apply(Engine& engine, const ScriptCommand& command);
    void PressThenRelease(Engine& engine, Vector2 position);

    InputScript script_;
    std::size_t next_ = 0;
    // A tap or click pressed before the last frame; its release goes before the next one.
    bool releasePending_ = false;
    bool quit_ = false;
};

}  // namespace vantrell
