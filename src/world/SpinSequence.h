#pragma once
// The turns of one spin, kept: the coins and thorns of a combination start standing the same way
// and turn by the same amount every frame, so the rotation each reaches after k turns is the same
// for all of them. Worked out once, turn by turn, it serves every one that owed its turns (see
// ObstacleAni) with no product of its own; one whose spin is another (another start, another
// frame time, a turn set from outside) works its turns out itself.
#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/core/Math.h"

namespace vantrell {

class SpinSequence {
public:
    // Turns kept: a minute of spinning at 60 frames a second. Past them the spin goes on from
    // the last one kept.
    static constexpr std::size_t kKept = 4096;

    SpinSequence();

    // `from` turned `n` times by `columns`, if `from` is this spin after `k` turns (the first
    // spin asked of an empty sequence starts it); false otherwise, and `out` is left as it was.
    bool Follow(const float (&columns)[4][4], Quaternion from, std::size_t k, std::size_t n, Quaternion& out);

    // The product q * r of Quaternion::operator*, all four parts at once: part by part the same
    // products, summed in the same order (a - b is a + -b), so the result is the same to the bit.
    // `r` comes as its columns (see Columns), worked out once for a spin that stays the same.
    static Quaternion Turn(Quaternion q, const float (&r)[4][4]) {
        const Lanes n = ((Lanes{q.w, q.w, q.w, q.w} * Load(r[0]) + Lanes{q.x, q.x, q.x, q.x} * Load(r[1])) +
                         Lanes{q.y, q.y, q.y, q.y} * Load(r[2])) +
                        Lanes{q.z, q.z, q.z, q.z} * Load(r[3]);
        return {n[0], n[1], n[2], n[3]};
    }
    static void Columns(Quaternion r, float (&out)[4][4]) {
        const float c[4][4] = {{r.x, r.y, r.z, r.w}, {r.w, -r.z, r.y, -r.x}, {r.z, r.w, -r.x, -r.y}, {-r.y, r.x, r.w, -r.z}};
        std::memcpy(out, c, sizeof c);
    }

private:
    // Four floats in one register where the machine has them (plain floats where it does not).
    using Lanes = float __attribute__((vector_size(16)));
    static Lanes Load(const float (&f)[4]) {
        Lanes v;
        std::memcpy(&v, f, sizeof v);
        return v;
    }

    float columns_[4][4] = {};
    // turns_[k]: the start turned k times.
    std::vector<Quaternion> turns_;
};

}  // namespace vantrell
