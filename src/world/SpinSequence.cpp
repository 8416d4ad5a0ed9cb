#include "world/SpinSequence.h"

#include <cstring>

namespace vantrell {

namespace {
bool SameBits(Quaternion a, Quaternion b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

SpinSequence::SpinSequence() {
    // All the room it takes, made with the combination: a frame that follows a spin makes none.
    turns_.reserve(kKept);
}

bool SpinSequence::Follow(const float (&columns)[4][4], Quaternion from, std::size_t k, std::size_t n,
                          Quaternion& out) {
    if (turns_.empty()) {
        std::memcpy(columns_, columns, sizeof columns_);
        turns_.push_back(from);
    }
    // The same turn from the same rotation gives the same rotations after it, bit for bit.
    if (std::memcmp(columns_, columns, sizeof columns_) != 0 || k >= turns_.size() || !SameBits(turns_[k], from))
        return false;
    const std::size_t want = k + n;
    while (turns_.size() <= want && turns_.size() < kKept) turns_.push_back(Turn(turns_.back(), columns_));
    if (want < turns_.size()) {
        out = turns_[want];
        return true;
    }
    Quaternion q = turns_.back();
    for (std::size_t i = turns_.size() - 1; i < want; ++i) q = Turn(q, columns_);
    out = q;
    return true;
}

}  // namespace vantrell
