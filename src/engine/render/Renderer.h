#pragma once
// Base of everything drawn with materials: mesh, skinned mesh, sprite and rope renderers. A
// renderer is drawn while it is enabled on an active object; it is listed in the RenderWorld
// exactly then. Its material slots hold shared materials until material() or materials() is
// asked for, which replaces them by this renderer's own copies, made once.
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace vantrell {

class Renderer : public Component {
public:
    enum class Kind { Mesh, SkinnedMesh, Sprite, Rope };
    // Kept in the pool with the renderer: every clone of a coin or a segment copies its slots.
    using Slots = std::vector<MaterialPtr, PoolAllocator<MaterialPtr>>;

    Renderer() = default;
    // A copy (a cloned object) shares the slots' materials but owns none of them.
    Renderer(const Renderer& o);

    // Drawn after lower orders among renderers of the same kind of pass.
    int sortingOrder = 0;

    virtual Kind kind() const = 0;

    void OnEnable() override;
    void OnDisable() override;

    // Slot 0, or none when there are no slots.
    MaterialPtr sharedMaterial() const;
    // Puts `m` in slot 0 (creating the slot); it is shared, not owned.
    void SetSharedMaterial(MaterialPtr m);
    const Slots& sharedMaterials() const { return slots_; }
    void SetSharedMaterials(std::vector<MaterialPtr> materials);
    // The same from a list written in place (a segment's pair of theme materials), with no list made.
    void SetSharedMaterials(std::initializer_list<MaterialPtr> materials);
    int materialCount() const { return int(slots_.size()); }

    // This renderer's own copy of slot 0, made on first use from the shared one and kept in the
    // slot from then on; none when there is no slot or the slot is empty.
    MaterialPtr material();
    // Own copies of every slot.
    std::vector<MaterialPtr> materials();
    bool ownsMaterial(int slot) const;

private:
    MaterialPtr OwnSlot(std::size_t slot);
    Slots slots_;
    std::vector<bool, PoolAllocator<bool>> owned_;
};

}  // namespace vantrell
