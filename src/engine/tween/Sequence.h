#pragma once
// A handle to a sequence: tweens played one after the other (Append), together (Join, Insert),
// with pauses (AppendInterval) and calls (AppendCallback), as one tween with its own loops.
//     auto s = engine.tweens().CreateSequence();
//     s.Append(tweens.Scale(t, big, 0.2f)).Append(tweens.Scale(t, small, 0.4f)).SetLoops(-1);
// A tween handed to a sequence leaves the manager's list; its own options should be set before.
#include <functional>
#include <memory>

#include "engine/tween/SequenceCore.h"
#include "engine/tween/Tween.h"

namespace vantrell {

class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<SequenceCore> core) : Tween(core) {}

    // At the end of the timeline.
    Sequence Append(const Tween& tween) const;
    // At the start of the tween appended or inserted last, so both play together.
    Sequence Join(const Tween& tween) const;
    // At `at` seconds of the timeline.
    Sequence Insert(float at, const Tween& tween) const;
    Sequence AppendInterval(float seconds) const;
    Sequence AppendCallback(std::function<void()> callback) const;
    Sequence InsertCallback(float at, std::function<void()> callback) const;

    // The shared options, returning the sequence so building can go on.
    Sequence SetEase(Ease ease) const { return Wrap(Tween::SetEase(ease)); }
    Sequence SetDelay(float seconds) const { return Wrap(Tween::SetDelay(seconds)); }
    Sequence SetLoops(int loops, LoopType type = LoopType::Restart) const { return Wrap(Tween::SetLoops(loops, type)); }
    Sequence SetTarget(Object* target) const { return Wrap(Tween::SetTarget(target)); }
    Sequence OnComplete(std::function<void()> callback) const { return Wrap(Tween::OnComplete(std::move(callback))); }
    Sequence OnStepComplete(std::function<void()> callback) const {
        return Wrap(Tween::OnStepComplete(std::move(callback)));
    }

private:
    SequenceCore* seq() const { return static_cast<SequenceCore*>(core_.get()); }
    Sequence Wrap(const Tween&) const { return *this; }
    void Place(double at, const Tween& tween) const;
};

}  // namespace vantrell
