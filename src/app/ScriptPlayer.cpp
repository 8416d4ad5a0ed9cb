/*
 * Plays a script's commands from outside the game, each on the first frame whose time reaches it.
 * Presses and releases go to the pointer sink when one is set, otherwise straight to the engine's
 * input.
 */
#include "app/ScriptPlayer.h"

#include "app/AppOptions.h"
#include "app/ClickTarget.h"
#include "app/FrameClock.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"

namespace vantrell {

namespace {
constexpr Vector2 kCanvasCentre(AppOptions::kCanvasWidth / 2.0f, AppOptions::kCanvasHeight / 2.0f);
}

void ScriptPlayer::BeforeFrame(Engine& engine) {
    // The release owed by a tap or click goes out before this frame's commands, so it cannot end a
    // press that starts now.
    if (releasePending_) {
        releasePending_ = false;
        Release(engine);
    }
    double now = FrameClock::NextFrameTime(engine);
    const auto& commands = script_.commands();
    // The tolerance lets a command land on its frame when rounding leaves the frame time a hair
    // short. Commands after a quit are not applied.
    while (!quit_ && next_ < commands.size() && commands[next_].time <= now + FrameClock::kEpsilon)
        Apply(engine, commands[next_++]);
}

void ScriptPlayer::Apply(Engine& engine, const ScriptCommand& command) {
    using Kind = ScriptCommand::Kind;
    switch (command.kind) {
        case Kind::Press: Press(engine, command.position.value_or(kCanvasCentre)); break;
        case Kind::Release: Release(engine); break;
        case Kind::Tap: PressThenRelease(engine, command.position.value_or(kCanvasCentre)); break;
        case Kind::Touches: engine.input().FeedTouchCount(command.touches); break;
        case Kind::Click:
            // When no target is found nothing is pressed, and no release is left pending.
            if (auto at = ClickTarget(engine, command.target)) PressThenRelease(engine, *at);
            break;
        case Kind::Native: engine.PostMessage(kBridgeObjectName, command.target, command.arg); break;
        case Kind::Quit: quit_ = true; break;
    }
}

void ScriptPlayer::Press(Engine& engine, Vector2 position) {
    lastPress_ = position;
    if (pointerSink_) pointerSink_(true, position);
    else engine.input().FeedPress(position);
}

void ScriptPlayer::Release(Engine& engine) {
    // A release carries no position of its own, so the sink gets that of the last press.
    if (pointerSink_) pointerSink_(false, lastPress_);
    else engine.input().FeedRelease();
}

void ScriptPlayer::PressThenRelease(Engine& engine, Vector2 position) {
    Press(engine, position);
    releasePending_ = true;
}

}  // namespace vantrell
