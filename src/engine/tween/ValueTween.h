#pragma once
// A tween of one value read and written through a getter and a setter: moves, scales, fades and
// any value a caller exposes. The start value is read when the delay has run out, so a tween
// queued after another one on the same value starts where that one ended.
#include <functional>
#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/TweenCore.h"

namespace vantrell {

inline float TweenMix(float a, float b, float t) { return a + (b - a) * t; }
inline Vector3 TweenMix(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
inline Color TweenMix(Color a, Color b, float t) { return Color::Lerp(a, b, t); }
inline float TweenSum(float a, float b) { return a + b; }
inline Vector3 TweenSum(Vector3 a, Vector3 b) { return a + b; }
inline Color TweenSum(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

template <typename T>
class ValueTween final : public TweenCore {
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end)
        : getter_(std::move(getter)), setter_(std::move(setter)), endParam_(end) {}

protected:
    void Startup() override {
        start_ = getter_ ? getter_() : T{};
        end_ = relative ? TweenSum(start_, endParam_) : endParam_;
    }
    void Render(double local) override {
        if (setter_) setter_(TweenMix(start_, end_, Eased(local)));
    }

private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T endParam_;
    T start_{};
    T end_{};
};

}  // namespace vantrell
