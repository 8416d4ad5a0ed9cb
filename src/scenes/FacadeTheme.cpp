/*
 * Start reads the theme from the segment's own material, so that must be set beforehand, and
 * dresses the parts from it. A hash of the road item's place then switches the variants and lights
 * panes.
 */
#include "scenes/FacadeTheme.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "world/RoadItem.h"

namespace vantrell {

int FacadeTheme::ThemeOf(const Material* face) const {
    // Two faces make a theme, so a match at index 5 gives theme 2.
    for (std::size_t i = 0; i < faces.size(); ++i)
        if (faces[i].get() == face) return int(i / 2);
    return 0;
}

// Unsigned arithmetic wraps, so overflow is well defined; the shifts fold high bits into the low
// ones that Start tests.
unsigned FacadeTheme::PlaceHash(int group, int num) {
    unsigned h = unsigned(group) * 2654435761u ^ (unsigned(num) + 0x9e3779b9u) * 40503u;
    h ^= h >> 15;
    h *= 2246822519u;
    return h ^ (h >> 13);
}

namespace {
void Dress(MeshRenderer* m, int part, MaterialPtr look) {
    if (part < 0)
        m->SetSharedMaterial(std::move(look));
    else
        m->SetPartMaterial(part, std::move(look));
}
}  // namespace

void FacadeTheme::Start() {
    auto* own = GetComponent<MeshRenderer>();
    int theme = own ? ThemeOf(own->sharedMaterial().get()) : 0;
    for (Part& p : parts) {
        MeshRenderer* m = p.mesh.get();
        if (!m || p.role < 0 || std::size_t(p.role) >= looks.size()) continue;
        const auto& byTheme = looks[std::size_t(p.role)];
        if (std::size_t(theme) < byTheme.size() && byTheme[std::size_t(theme)]) Dress(m, p.part, byTheme[std::size_t(theme)]);
    }
    auto* item = GetComponent<RoadItem>();
    // Without a RoadItem the hash is 0, which hides the variants and lights the panes.
    unsigned h = item ? PlaceHash(item->groupIndex, item->numIndex) : 0;
    for (std::size_t i = 0; i < variants.size(); ++i)
        if (GameObject* o = variants[i].get()) o->SetActive(((h >> (i % 16)) & 1u) != 0);
    // Two bits decide each pane, lit when both are 0: pane 0 reads bits 5 and 6, pane 8 bits 0 and
    // 1.
    if (litPane)
        for (std::size_t i = 0; i < panes.size(); ++i)
            if (MeshRenderer* m = panes[i].mesh.get(); m && ((h >> ((i * 3 + 5) % 29)) & 3u) == 0)
                Dress(m, panes[i].part, litPane);
}

}  // namespace vantrell
