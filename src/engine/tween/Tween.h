#pragma once
// A handle to a tween made by the TweenManager. Handles are small values: copy them freely and
// keep them as long as needed; every call on a handle whose tween has ended (or on an empty
// handle) does nothing. Options are meant to be set right after the tween is made:
//     engine.tweens().Move(transform, target, 0.5f).SetEase(Ease::OutBack).OnComplete(done);
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

namespace vantrell {

class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

    // Whether the handle refers to a tween at all.
    explicit operator bool() const { return core_ != nullptr; }
    // Not yet finished, killed, or ended by the loss of its target.
    bool IsActive() const;
    bool IsPlaying() const { return IsActive() && !core_->paused; }
    bool IsComplete() const { return core_ && core_->complete; }
    // Length of one loop, or of every loop (infinite for endless loops); the delay is not counted.
    float Duration(bool includeLoops = true) const;
    // Seconds played, delay included.
    float Elapsed() const { return core_ ? float(core_->elapsed) : 0.0f; }
    int CompletedLoops() const;

    Tween SetEase(Ease ease) const;
    Tween SetDelay(float seconds) const;
    // Number of plays (-1 forever).
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // The end value is an offset from the value at the start.
    Tween SetRelative(bool relative = true) const;
    // The tween changes only how the world looks, never what the game's rules read (an idle
    // wobble of a pickup's picture): a host that never draws any frame plays its time, loops and
    // callbacks without showing its values. Only for a tween that shows each frame where it is
    // (not MoveBy, which adds what it gained since the last frame).
    Tween SetLooksOnly() const;
    // The object whose destruction ends the tween and that Kill(target) finds it by.
    Tween SetTarget(Object* target) const;
    Tween OnComplete(std::function<void()> callback) const;
    Tween OnStepComplete(std::function<void()> callback) const;
    Tween Pause() const;
    Tween Play() const;
    // Ends the tween; with `complete` it first jumps to its end and calls its completion callback.
    // A tween inside a sequence is ended through its sequence only.
    void Kill(bool complete = false) const;

    const std::shared_ptr<TweenCore>& core() const { return core_; }

protected:
    std::shared_ptr<TweenCore> core_;
};

}  // namespace vantrell
