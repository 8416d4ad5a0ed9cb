/*
 * Each enable restarts the clock, and each late update turns the elapsed time into a phase that
 * drives scale and alpha from the base look.
 */
#include "scenes/EffectMotion.h"

#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace vantrell {

void EffectMotion::OnEnable() {
    renderer_ = GetComponent<Renderer>();
    // Captured on the first enable only: later the scale, rotation and alpha already carry the
    // motion, and taking them again would compound it.
    if (!started_) {
        started_ = true;
        baseScale_ = transform()->localScale();
        baseRotation_ = transform()->localRotation();
        if (Renderer* r = renderer_.get())
            if (MaterialPtr m = r->material()) baseAlpha_ = m->color.a;
    }
    age_ = 0;
    if (Renderer* r = renderer_.get()) r->SetEnabled(true);
}

void EffectMotion::LateUpdate() {
    float dt = engine().time().deltaTime();
    age_ += dt;
    // A period of zero or less counts as finished: `once` hides at its first update, otherwise the
    // phase stays 0.
    float p = period > 0 ? age_ / period : 1;
    if (once && p >= 1) {
        if (Renderer* r = renderer_.get(); r && r->enabled()) r->SetEnabled(false);
        return;
    }
    // With period 2 and age 5, p is 2.5 and the phase 0.5.
    float phase = p - std::floor(p);
    float s = Lerp(scaleFrom, scaleTo, phase);
    transform()->SetLocalScale(baseScale_ * s);
    if (spin != 0) {
        angle_ = std::fmod(angle_ + spin * dt, 360.0f);
        transform()->SetLocalRotation(baseRotation_ * Quaternion::AngleAxis(angle_, Vector3::Forward()));
    }
    if (Renderer* r = renderer_.get()) {
        float k = blink ? (phase < 0.5f ? 1.0f : 0.0f) : phase;
        if (MaterialPtr m = r->material()) m->color.a = baseAlpha_ * Lerp(alphaFrom, alphaTo, k);
    }
}

}  // namespace vantrell
