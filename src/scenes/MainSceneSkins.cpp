// The skins of the character and the rope, drawn in code: each cloth is a two-colour pattern of
// its own kind, each textured rope a twist of two strands that reads as running when it scrolls.
#include <fmt/format.h>

#include "scenes/MainSceneBuilders.h"
#include "scenes/MainSceneValues.h"

namespace vantrell {

namespace {

// Which of the two colours a cloth pattern puts at (x, y); the pattern changes with the cloth.
bool ClothPattern(int cloth, int x, int y, int size) {
    int band = size / 4;
    switch (cloth % 4) {
        case 0: return (y / band) % 2 == 0;                       // horizontal stripes
        case 1: return (x / band) % 2 == 0;                       // vertical stripes
        case 2: return ((x / band) + (y / band)) % 2 == 0;        // checks
        default: return ((x + y) / band) % 2 == 0;                // diagonal stripes
    }
}

TexturePtr ClothTexture(int cloth) {
    using namespace mainscene;
    const int n = kClothTextureSize;
    auto tex = Texture::Create(fmt::format("cloth{}", cloth), n, n);
    const auto& colors = kClothColors[std::size_t(cloth)];
    // Cloths past the first four use the patterns again at a finer band.
    int size = cloth < 4 ? n : n / 2;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) tex->SetPixel(x, y, ClothPattern(cloth, x, y, size) ? colors[0] : colors[1]);
    return tex;
}

TexturePtr RopeTexture(int rope) {
    using namespace mainscene;
    const int n = kRopeTextureSize;
    auto tex = Texture::Create(fmt::format("rope{}", rope), n, n);
    tex->wrapMode = Texture::WrapMode::Repeat;  // scrolled through its offset
    const auto& colors = kRopeTextureColors[std::size_t(rope)];
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) tex->SetPixel(x, y, ((x + y) / (n / 4)) % 2 == 0 ? colors[0] : colors[1]);
    return tex;
}

}  // namespace

void BuildSkinTextures(MainWorld& world) {
    using namespace mainscene;
    for (int i = 0; i < kClothSkinCount; ++i) world.clothTextures.push_back(ClothTexture(i));
    for (int i = 0; i < kRopeTextureCount; ++i) world.ropeTextures.push_back(RopeTexture(i));
}

}  // namespace vantrell
