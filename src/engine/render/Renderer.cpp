/*
 * Keeps two parallel lists: the slots, and for each a flag telling whether its material is this
 * renderer's own copy. The setters store shared materials and clear the flags; material() and
 * materials() go through OwnSlot, which copies on first demand and sets the flag. Both lists must
 * change size together, since OwnSlot uses one index for both.
 */
#include "engine/render/Renderer.h"

#include "engine/render/RenderWorld.h"
#include "engine/scene/Engine.h"

namespace vantrell {

// The flags start false, so the clone's first material() call copies again and its changes stay
// off the original.
Renderer::Renderer(const Renderer& o)
    : Component(o), sortingOrder(o.sortingOrder), slots_(o.slots_), owned_(o.slots_.size(), false) {}

void Renderer::OnEnable() { engine().render().Add(this); }
void Renderer::OnDisable() { engine().render().Remove(this); }

MaterialPtr Renderer::sharedMaterial() const { return slots_.empty() ? nullptr : slots_[0]; }

void Renderer::SetSharedMaterial(MaterialPtr m) {
    if (slots_.empty()) {
        slots_.push_back(std::move(m));
        owned_.push_back(false);
        return;
    }
    slots_[0] = std::move(m);
    // With the flag cleared, the next material() call copies the new material instead of handing
    // out the shared one.
    owned_[0] = false;
}

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
    slots_.assign(materials.begin(), materials.end());
    owned_.assign(slots_.size(), false);
}

void Renderer::SetSharedMaterials(std::initializer_list<MaterialPtr> materials) {
    slots_.assign(materials.begin(), materials.end());
    owned_.assign(slots_.size(), false);
}

MaterialPtr Renderer::OwnSlot(std::size_t slot) {
    MaterialPtr& m = slots_[slot];
    if (!m) return nullptr;
    if (!owned_[slot]) {
        // Made each time an effect that fades its own look is spawned: from the pool, and under
        // the same name, so the copy needs no text of its own.
        auto copy = std::allocate_shared<Material>(PoolAllocator<Material>{}, *m);
        copy->instance = true;
        m = std::move(copy);
        owned_[slot] = true;
    }
    return m;
}

MaterialPtr Renderer::material() { return slots_.empty() ? nullptr : OwnSlot(0); }

std::vector<MaterialPtr> Renderer::materials() {
    std::vector<MaterialPtr> out;
    out.reserve(slots_.size());
    for (std::size_t i = 0; i < slots_.size(); ++i) out.push_back(OwnSlot(i));
    return out;
}

bool Renderer::ownsMaterial(int slot) const {
    return slot >= 0 && std::size_t(slot) < owned_.size() && owned_[std::size_t(slot)];
}

}  // namespace vantrell
