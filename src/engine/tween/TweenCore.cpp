/*
 * Moves a tween to a point of its time, in seconds with the delay included. Goto checks that it
 * may still run; PlayTo starts it once the delay is over, splits the time into a loop and a
 * position within it, plays through the loops passed and finishes at the end. Callbacks can kill
 * the tween or destroy its target, so both are checked again after them.
 */
#include "engine/tween/TweenCore.h"

#include <cmath>
#include <limits>

namespace vantrell {

void TweenCore::SetTarget(Object* target) {
    target_.Set(target);
    targetKey_ = target;
}

// targetKey_ stays set after the object is gone, which tells a lost target from a tween that never
// had one.
bool TweenCore::TargetAlive() const { return !targetKey_ || target_.GetObject() != nullptr; }

double TweenCore::FullDuration() const {
    int n = EffectiveLoops();
    if (n < 0) return std::numeric_limits<double>::infinity();
    // A delay of 0.2 and three loops of 0.5 give 1.7.
    return double(delay) + double(duration) * double(n < 1 ? 1 : n);
}

void TweenCore::RenderLoop(int loopIndex, double local) {
    // Time, loops and callbacks still advance; only the values are not shown.
    if (undrawn) return;
    bool forward = loopType == LoopType::Restart || loopIndex % 2 == 0;
    Render(forward ? local : double(duration) - local);
}

void TweenCore::Goto(double e) {
    if (killed || !TargetAlive()) return;
    PlayTo(e);
}

void TweenCore::PlayTo(double e) {
    elapsed = e;
    if (e < double(delay)) {
        // Only a sequence playing backwards brings a started tween before its start.
        if (started) {
            loop = 0;
            RenderLoop(0, 0);
        }
        return;
    }
    if (!started) {
        started = true;
        loop = 0;
        Startup();
        if (killed || !TargetAlive()) return;
    }
    int n = EffectiveLoops();
    if (n == 0) n = 1;
    // Handled before the division by duration below; even an endless tween finishes here at once.
    if (duration <= 0) {
        RenderLoop(0, 0);
        Finish();
        return;
    }
    bool endless = n < 0;
    double p = e - double(delay);
    double d = double(duration);
    // With d 0.5 and three loops, p 1.5 must show loop 2 at 0.5; plain division would give loop 3
    // at 0.
    bool atEnd = !endless && p >= d * double(n);
    int target;
    double local;
    if (atEnd) {
        target = n - 1;
        local = d;
    } else {
        target = int(std::floor(p / d));
        local = p - double(target) * d;
        // Rounding in p / d can reach n although p is still just short of the end.
        if (!endless && target >= n) {
            target = n - 1;
            local = d;
        }
    }
    // Going back to an earlier loop reopens a finished tween and jumps there without step
    // callbacks.
    if (target < loop) {
        loop = target;
        complete = false;
        RenderLoop(loop, local);
        return;
    }
    // A long step shows the end of each loop it passes and reports it: from loop 0 to 2,
    // onStepComplete runs twice.
    while (loop < target) {
        RenderLoop(loop, d);
        if (onStepComplete) onStepComplete();
        if (killed || !TargetAlive()) return;
        ++loop;
        if (loopType == LoopType::Restart) BeginLoop();
    }
    RenderLoop(loop, local);
    if (atEnd) Finish();
}

void TweenCore::Finish() {
    // Later calls past the end do not repeat the callbacks.
    if (complete) return;
    complete = true;
    if (onStepComplete) onStepComplete();
    if (onComplete && !killed && TargetAlive()) onComplete();
}

void TweenCore::Rewind() {
    elapsed = 0;
    complete = false;
    // Before Startup no start values have been taken, so there is nothing to restore.
    if (!started) return;
    loop = 0;
    if (TargetAlive()) RenderLoop(0, 0);
}

void TweenCore::Kill(bool withComplete) {
    if (killed || completing_) return;
    if (withComplete && !complete && TargetAlive()) {
        // A Kill from inside a callback returns at the first check instead of completing again.
        completing_ = true;
        // Endless tweens have no final time to go to, so the current loop is shown at its end.
        if (EffectiveLoops() < 0) {
            if (!started) {
                started = true;
                Startup();
            }
            if (TargetAlive()) {
                RenderLoop(loop, double(duration));
                complete = true;
                if (onComplete) onComplete();
            }
        } else {
            Goto(FullDuration());
        }
        completing_ = false;
    }
    // Set last, because Goto does nothing on a killed tween.
    killed = true;
}

}  // namespace vantrell
