#pragma once
// The shared uniform generator. The game never seeds it; the headless driver's --seed does,
// so a run is reproducible. The distributions are written out here rather than taken from
// <random>, whose distributions may differ between standard libraries.
#include <cstdint>
#include <random>

namespace vantrell {

class Random {
public:
    explicit Random(std::uint64_t seed = 5489u) : gen_(seed) {}
    void InitState(std::uint64_t seed) { gen_.seed(seed); }

    // Integer in [a, b): never yields b. When b <= a, returns a.
    int Range(int a, int b) {
        if (b <= a) return a;
        std::uint64_t span = std::uint64_t(std::int64_t(b) - std::int64_t(a));
        return int(std::int64_t(a) + std::int64_t(Next64() % span));
    }
    // Float in [a, b].
    float Range(float a, float b) { return a + (b - a) * Value(); }
    // Float in [0, 1].
    float Value() { return float(double(gen_() >> 11) / double((1ull << 53) - 1)); }

private:
    std::uint64_t Next64() { return gen_(); }
    std::mt19937_64 gen_;
};

}  // namespace vantrell
