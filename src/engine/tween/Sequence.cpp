/*
 * Builds a timeline through a handle: each call works out a position in seconds, passes it to the
 * shared core and returns the handle for chaining. Tweens go through Place, which ignores empty
 * handles and warns when the core refuses one.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Log.h"

namespace vantrell {

void Sequence::Place(double at, const Tween& tween) const {
    if (!core_ || !tween) return;
    if (!seq()->Insert(at, tween.core()))
        Log::Warning("Sequence: a tween that is nested already, ended, or this sequence itself cannot be added");
}

Sequence Sequence::Append(const Tween& tween) const {
    if (core_) Place(seq()->End(), tween);
    return *this;
}

Sequence Sequence::Join(const Tween& tween) const {
    // AppendInterval moves LastStart too, so a Join right after a pause starts with the pause.
    if (core_) Place(seq()->LastStart(), tween);
    return *this;
}

Sequence Sequence::Insert(float at, const Tween& tween) const {
    Place(double(at), tween);
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    if (core_) seq()->AppendInterval(double(seconds));
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
    if (core_) seq()->InsertCallback(seq()->End(), std::move(callback));
    return *this;
}

Sequence Sequence::InsertCallback(float at, std::function<void()> callback) const {
    if (core_) seq()->InsertCallback(double(at), std::move(callback));
    return *this;
}

}  // namespace vantrell
