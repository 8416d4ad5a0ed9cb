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
    // (Lists in the pool: every segment laid clones them.)
    PooledVector<MaterialPtr> faces;
    // A detail dressed by role: the renderer's part `part`, or the renderer's own look when
    // `part` is -1.
    struct Part {
        Ref<MeshRenderer> mesh;
        int part = -1;
        int role = 0;
    };
    PooledVector<Part> parts;
    // looks[role][theme]
    PooledVector<PooledVector<MaterialPtr>> looks;
    // Shown or hidden by the segment's place: every `variantEvery`-th pattern keeps one of each.
    PooledVector<Ref<GameObject>> variants;
    // Window panes that may be lit (a renderer and its part, or -1 for its own look), and the lit look.
    struct Pane {
        Ref<MeshRenderer> mesh;
        int part = -1;
    };
    PooledVector<Pane> panes;
    MaterialPtr litPane;

    void Start() override;

    // Which theme the segment's first material belongs to (0 when none is known).
    int ThemeOf(const Material* face) const;
    // A number from the segment's place, the same every time for the same place.
    static unsigned PlaceHash(int group, int num);
};

}  // namespace vantrell
