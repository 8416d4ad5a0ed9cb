#pragma once
// Dresses a segment's details (window frames, sills, ledges, pipes) in the theme its wall was
// given: the path generator puts the theme's pair of materials on the segment's own mesh, and
// this finds which theme that pair is and gives each detail that theme's look for its role. It
// also varies a segment from its neighbours (which windows are lit, which fittings are there)
// by the segment's place in the run, never by the game's random numbers.
//
// Runs once, before the segment is first drawn.
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace vantrell {

class GameObject;
class MeshRenderer;

class FacadeTheme final : public Behaviour<FacadeTheme> {
public:
    // The materials a segment's own mesh may carry in its first slot, two a theme (the wall and
    // the trim, either may face out), the template's own look first.
    std::vector<MaterialPtr> faces;
    struct Part {
        Ref<MeshRenderer> mesh;
        int role = 0;
    };
    std::vector<Part> parts;
    // looks[role][theme]
    std::vector<std::vector<MaterialPtr>> looks;
    // Shown or hidden by the segment's place: every `variantEvery`-th pattern keeps one of each.
    std::vector<Ref<GameObject>> variants;
    // Window panes that may be lit, and the lit look.
    std::vector<Ref<MeshRenderer>> panes;
    MaterialPtr litPane;

    void Start() override;

    // Which theme the segment's first material belongs to (0 when none is known).
    int ThemeOf(const Material* face) const;
    // A number from the segment's place, the same every time for the same place.
    static unsigned PlaceHash(int group, int num);
};

}  // namespace vantrell
