#pragma once
// A timeline of tweens, intervals and callbacks played as one tween. A nested tween is reached
// when the timeline gets to it, so it starts from whatever the tweens before it left; a
// restarting loop puts every tween back to its start values, the later ones first.
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace vantrell {

class SequenceCore final : public TweenCore {
public:
    SequenceCore();

    // Place a tween (false when it cannot be nested here) or a callback at `at` seconds.
    bool Insert(double at, const std::shared_ptr<TweenCore>& tween);
    void InsertCallback(double at, std::function<void()> callback);
    void AppendInterval(double seconds);
    double End() const { return double(duration); }
    double LastStart() const { return lastStart_; }
    bool Contains(const TweenCore* tween) const;

    bool HasAnyTarget() const override;
    bool TargetAlive() const override;
    bool Targets(const Object* target) const override;
    void Rewind() override;

protected:
    void Startup() override;
    void Render(double local) override;
    void BeginLoop() override;

private:
    struct Item {
        double at;
        std::shared_ptr<TweenCore> tween;  // or
        std::function<void()> callback;
    };
    void Recompute();

    PooledVector<Item> items_;
    double lastStart_ = 0;
    double last_ = -1;  // timeline position last shown; below zero at the start of a loop
};

}  // namespace vantrell
