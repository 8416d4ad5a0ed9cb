#include "scenes/ToolIcons.h"

#include "scenes/UiShapes.h"

namespace vantrell::toolicons {

using namespace uishapes;

float Bolt(V q) {
    static const Poly bolt{{0.6f, 0.05f}, {0.22f, 0.56f}, {0.47f, 0.56f}, {0.38f, 0.95f},
                           {0.8f, 0.4f},  {0.55f, 0.4f},  {0.68f, 0.05f}};
    return bolt(q) - 0.02f;
}

namespace {
float ShieldShape(V q) {
    static const Poly shield{{0.5f, 0.08f}, {0.86f, 0.2f},  {0.84f, 0.5f}, {0.74f, 0.72f},
                             {0.5f, 0.92f}, {0.26f, 0.72f}, {0.16f, 0.5f}, {0.14f, 0.2f}};
    return shield(q) - 0.02f;
}
}  // namespace

// The shield with its left half cut back a little, so it reads as lit from one side.
float Shield(V q) {
    float s = ShieldShape(q);
    return Cut(s, Meet(ShieldShape(Local(q, {0.5f, 0.5f}, 0.66f)) * 0.66f, 0.47f - q.x));
}

// A horseshoe magnet opening upward; its tips are set off by a gap.
float Magnet(V q) {
    V c{0.5f, 0.52f};
    float arms = Union(Box(q, {0.25f, 0.34f}, {0.09f, 0.19f}), Box(q, {0.75f, 0.34f}, {0.09f, 0.19f}));
    float bend = Meet(Ring(q, c, 0.25f, 0.09f), c.y - q.y);
    return Cut(Union(arms, bend), Box(q, {0.5f, 0.31f}, {0.5f, 0.025f}));
}

// An arched door standing a little open.
float Portal(V q) {
    float arch = Union(Circle(q, {0.5f, 0.4f}, 0.3f), Box(q, {0.5f, 0.64f}, {0.3f, 0.26f}));
    float frame = Cut(arch, arch + 0.07f);
    static const Poly door{{0.5f, 0.17f}, {0.62f, 0.26f}, {0.62f, 0.9f}, {0.5f, 0.83f}};
    float leaf = door(q);
    return Union(frame, Meet(leaf, arch + 0.07f));
}

float Spring(V q) {
    float d = Union(Box(q, {0.5f, 0.18f}, {0.3f, 0.055f}, 0.03f), Box(q, {0.5f, 0.85f}, {0.3f, 0.055f}, 0.03f));
    V z[] = {{0.5f, 0.24f}, {0.72f, 0.34f}, {0.28f, 0.45f}, {0.72f, 0.56f}, {0.28f, 0.67f}, {0.5f, 0.79f}};
    for (int i = 0; i < 5; ++i) d = Union(d, Segment(q, z[i], z[i + 1], 0.045f));
    return d;
}

float Bomb(V q) {
    float body = Circle(q, {0.44f, 0.6f}, 0.3f);
    V cap = Local(q, {0.66f, 0.36f}, 1, -0.8f);
    float d = Union(body, Box(cap, {0.5f, 0.5f}, {0.09f, 0.065f}, 0.02f));
    return Union(d, Segment(q, {0.7f, 0.3f}, {0.78f, 0.17f}, 0.028f));
}

}  // namespace vantrell::toolicons
