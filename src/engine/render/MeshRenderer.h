#pragma once
// A plain mesh: a built-in shape of a given size, drawn with its material slots.
//
// It may carry `parts`: more shapes drawn with it, each placed relative to the renderer's object
// (its own offset, turn and size) in a material of its own. A piece's decoration (a coin's rim,
// a thorn's foot, a window's frame) is a part rather than an object of its own, so laying,
// moving and dropping the piece costs nothing for its looks. A part is drawn exactly when the
// renderer is; anything that is shown, hidden, moved, found or given components on its own stays
// an object. A part keeps its own material rather than a slot, so setting the renderer's slots
// (a segment's theme pair) leaves the parts' looks alone.
#include <utility>

#include "engine/core/SmallObjectPool.h"
#include "engine/render/Matrix4.h"
#include "engine/render/MeshShape.h"
#include "engine/render/Renderer.h"

namespace vantrell {

class MeshRenderer final : public Renderer {
public:
    struct Part {
        MeshShape shape = MeshShape::Box;
        Vector3 position;
        Quaternion rotation = Quaternion::Identity();
        Vector3 size = Vector3::One();
        MaterialPtr material;
        // Where the part's unit shape stands in the object's space: its offset and turn, then its
        // size; kept so a frame multiplies by it only.
        Matrix4 local;
    };

    MeshShape shape = MeshShape::Box;
    Vector3 size = Vector3::One();

    Kind kind() const override { return Kind::Mesh; }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<MeshRenderer>(*this); }

    // Adds a part; its index, which stays its index.
    int AddPart(MeshShape partShape, Vector3 position, Quaternion rotation, Vector3 partSize, MaterialPtr material) {
        Part p{partShape, position, rotation, partSize, std::move(material), Matrix4::TRS(position, rotation, partSize)};
        parts_.push_back(std::move(p));
        return int(parts_.size()) - 1;
    }
    const PooledVector<Part>& parts() const { return parts_; }
    int partCount() const { return int(parts_.size()); }
    // Gives part `index` another look (shared, as the slots' are); an index out of range does nothing.
    void SetPartMaterial(int index, MaterialPtr material) {
        if (index >= 0 && std::size_t(index) < parts_.size()) parts_[std::size_t(index)].material = std::move(material);
    }

private:
    PooledVector<Part> parts_;
};

}  // namespace vantrell
