#pragma once
// The world matrices of the transforms one frame draws, each composed once from its parent's
// and kept for the frame's other shapes on the same transforms. The table is open-addressed in
// storage kept from one frame to the next and emptied by moving to the next frame's stamp, so a
// steady frame finds room for every transform it draws without allocating.
#include <cstdint>
#include <vector>

#include "engine/render/Matrix4.h"

namespace vantrell {

class Transform;

class WorldMatrices {
public:
    // Forgets every matrix: the transforms may have moved since.
    void NewFrame();
    // The local-to-world matrix of `t`: its parent's times its own translation, rotation and scale.
    const Matrix4& Of(const Transform* t);
    std::size_t size() const { return used_; }

private:
    struct Slot {
        const Transform* key = nullptr;
        std::uint32_t frame = 0;  // the slot holds a matrix of this frame only
        Matrix4 matrix;
    };
    std::size_t Find(const Transform* t) const;
    void Grow();

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
    std::uint32_t frame_ = 1;
};

}  // namespace vantrell
