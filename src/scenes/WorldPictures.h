#pragma once
// The world's pictures, made in code once per build of the main scene: the building face's
// patterns for each theme (pale, so the theme's colour tints them), window glass, the cloud
// band between themes and the landscape's clouds, mountains and sky, gold coins, crates, metal
// spikes, the glow behind pickups and the magma's surface. Every maker is deterministic.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace vantrell {

class WorldPictures {
public:
    // One 2 x 2 m tile of theme `theme`'s face (0 the start's own look, 1 to 5 the themes);
    // `trim` is the theme's second surface. Repeats seamlessly.
    static TexturePtr Facade(int theme, bool trim);
    // Window glass: the sky's reflection with a slanted shine; `lit` is a warm room behind it.
    static TexturePtr Glass(bool lit);
    // A long band of cloud with puffy edges, transparent around them.
    static TexturePtr CloudBand();
    // One soft cloud, flat below, heaped above.
    static TexturePtr CloudPuff(std::uint32_t seed);
    // Around a cone: rock darkening to its foot, snow on the top with a ragged line.
    static TexturePtr Mountain();
    // A far range of hills in haze: a ragged ridge against the clear sky above it.
    static TexturePtr FarHills();
    // From `top` to `bottom`, with faint haze.
    static TexturePtr Sky(Color top, Color bottom);
    // A gold coin's face: rim, raised inner ring with a star, a shine.
    static TexturePtr CoinFace();
    // A crate of planks with a frame and a brace, gold bands at the corners.
    static TexturePtr Crate();
    // Brushed steel around a spike, a bright streak facing the light.
    static TexturePtr Steel();
    // A soap-clear bubble seen face on: a bright rim, a faint inside, a highlight at the top left.
    static TexturePtr Bubble();
    // Field lines: broken arcs round a centre, for the magnet.
    static TexturePtr Field();
    // A round glow fading out.
    static TexturePtr Glow();
    // A pickup's medallion: a pale disc with a bevelled rim and a bright centre, tinted by its
    // tool's colour; transparent outside.
    static TexturePtr Token();
    // A swirl of light falling into a dark centre: the portal door.
    static TexturePtr Portal();
    // Dark crust with bright cracks of molten rock; repeats seamlessly.
    static TexturePtr Magma();
};

}  // namespace vantrell
