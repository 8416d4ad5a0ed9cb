/*
 * Draws a path of rotation offsets once, in the constructor, and then walks along it. Startup
 * stores the rotation the offsets are applied to, and Render blends the two path points around the
 * eased progress.
 */
#include "engine/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>

namespace vantrell {

namespace {

// Picks a height and an angle evenly, which spreads directions evenly over the sphere. The max
// keeps rounding from giving the square root a negative number.
Vector3 RandomDirection(Random& random) {
    float z = random.Range(-1.0f, 1.0f);
    float a = random.Range(0.0f, 2.0f * kPi);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

}  // namespace

ShakeTween::ShakeTween(Transform* transform, float seconds, Vector3 strength, int vibrato, float randomness,
                       bool fadeOut, Random& random)
    : transform_(transform) {
    duration = seconds;
    // Two swings at least, so one point lies between the zero ends. Vibrato 10 over 0.5 s gives 5
    // swings and 6 points.
    int swings = std::max(2, int(std::lround(double(std::max(vibrato, 1)) * double(std::max(seconds, 0.0f)))));
    randomness = Clamp(randomness, 0.0f, 180.0f);
    points_.assign(std::size_t(swings) + 1, Vector3{});
    Vector3 dir = RandomDirection(random);
    for (int k = 1; k < swings; ++k) {
        if (k > 1) {
            float turn = random.Range(0.0f, randomness);
            dir = Quaternion::AngleAxis(turn, RandomDirection(random)) * -dir;
        }
        // With 4 swings the fading factors are 0.75, 0.5 and 0.25.
        float amplitude = fadeOut ? 1.0f - float(k) / float(swings) : 1.0f;
        points_[std::size_t(k)] = Vector3::Scale(dir, strength) * amplitude;
    }
}

void ShakeTween::Startup() { start_ = transform_->localRotation(); }

void ShakeTween::Render(double local) {
    float f = Eased(local) * float(points_.size() - 1);
    // The cap keeps k + 1 inside the path: at full progress over 6 points, f is 5, k is 4 and the
    // blend is 1, which gives the zero end point.
    std::size_t k = std::min(std::size_t(std::max(f, 0.0f)), points_.size() - 2);
    Vector3 offset = Vector3::Lerp(points_[k], points_[k + 1], Clamp01(f - float(k)));
    transform_->SetLocalRotation(start_ * Quaternion::Euler(offset));
}

}  // namespace vantrell
