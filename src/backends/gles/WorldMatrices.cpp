#include "backends/gles/WorldMatrices.h"

#include "engine/scene/Transform.h"

namespace vantrell {

namespace {
constexpr std::size_t kFirstSize = 256;  // a power of two
}  // namespace

void WorldMatrices::NewFrame() {
    used_ = 0;
    if (++frame_ == 0) {
        // After four billion frames the stamps wrap: start the table afresh.
        for (Slot& s : slots_) s.frame = 0;
        frame_ = 1;
    }
}

std::size_t WorldMatrices::Find(const Transform* t) const {
    // Fibonacci hashing of the address; the low bits of an object's address carry little.
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = std::size_t((std::uint64_t(reinterpret_cast<std::uintptr_t>(t)) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (slots_[i].frame == frame_ && slots_[i].key != t) i = (i + 1) & mask;
    return i;
}

void WorldMatrices::Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? kFirstSize : old.size() * 2, Slot{});
    for (const Slot& s : old)
        if (s.frame == frame_) slots_[Find(s.key)] = s;
}

const Matrix4& WorldMatrices::Of(const Transform* t) {
    if (slots_.empty()) Grow();
    std::size_t i = Find(t);
    if (slots_[i].frame == frame_) return slots_[i].matrix;
    Matrix4 local = Matrix4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    Matrix4 world = t->parent() ? Of(t->parent()) * local : local;
    // Kept at most half full, so a search ends soon on a free slot.
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    i = Find(t);
    slots_[i] = {t, frame_, world};
    ++used_;
    return slots_[i].matrix;
}

}  // namespace vantrell
