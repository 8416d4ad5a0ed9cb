/*
 * Makes textures from colour formulas. Each maker hands FromFunction a lambda that runs once per
 * pixel when the picture is first read, long after the maker may have returned, so the lambdas
 * capture by value. The shape makers turn distance or coverage into alpha through WithAlpha and
 * clamp at the edges, while stripes, panels and noise leave the wrap mode as created. All
 * randomness comes from Hash, so equal arguments give equal pixels.
 */
#include "engine/render/ProceduralTexture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace vantrell {

namespace {

Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, c.a * Clamp01(a)}; }

}  // namespace

float ProceduralTexture::Hash(int x, int y, std::uint32_t seed) {
    // Unsigned arithmetic makes negative coordinates and overflow wrap in a defined way. The 24
    // bits kept below fit a float exactly, and both 0 and 1 can come out.
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFFFF) / float(0xFFFFFF);
}

float ProceduralTexture::ValueNoise(float u, float v, int cells, std::uint32_t seed) {
    float x = u * float(cells), y = v * float(cells);
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - float(x0), fy = y - float(y0);
    // C++ keeps the sign in %, so -1 with 8 cells gives -1, and adding 8 brings it to 7. Needs
    // cells of at least 1.
    auto wrap = [cells](int i) { return ((i % cells) + cells) % cells; };
    // Smoothstep has zero slope at 0 and 1, so no creases show along the lattice lines.
    auto s = [](float t) { return t * t * (3 - 2 * t); };
    float a = Hash(wrap(x0), wrap(y0), seed), b = Hash(wrap(x0 + 1), wrap(y0), seed);
    float c = Hash(wrap(x0), wrap(y0 + 1), seed), d = Hash(wrap(x0 + 1), wrap(y0 + 1), seed);
    return Lerp(Lerp(a, b, s(fx)), Lerp(c, d, s(fx)), s(fy));
}

TexturePtr ProceduralTexture::VerticalGradient(std::string name, int width, int height, Color top, Color bottom) {
    auto t = FromFunction(std::move(name), width, height, [=](float, float v, int, int) { return Color::Lerp(top, bottom, v); });
    // Without clamping, filtering at the edge could blend the bottom colour into the top row.
    t->wrapMode = Texture::WrapMode::Clamp;
    return t;
}

TexturePtr ProceduralTexture::Stripes(std::string name, int size, int count, Color a, Color b, bool diagonal) {
    count = std::max(count, 1);
    return FromFunction(std::move(name), size, size, [=](float u, float v, int, int) {
        float p = diagonal ? u + v : v;
        // Doubled because each count is a pair of bands: count 3 makes six, and v = 0.4 gives 2.4,
        // band 2, colour a. Whole pairs per unit also let the picture tile, diagonally too.
        return int(std::floor(p * float(count) * 2)) % 2 == 0 ? a : b;
    });
}

TexturePtr ProceduralTexture::Panels(std::string name, int size, int columns, int rows, Color face, Color seam,
                                     std::uint32_t seed) {
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    return FromFunction(std::move(name), size, size, [=](float u, float v, int, int) {
        float cu = u * float(columns), cv = v * float(rows);
        float eu = std::min(cu - std::floor(cu), std::ceil(cu) - cu), ev = std::min(cv - std::floor(cv), std::ceil(cv) - cv);
        // Turns cell fractions into pixels so seams keep their width whatever the grid: 0.05 of a
        // cell with 4 columns at size 128 is 1.6 pixels, just past the seam.
        float edge = std::min(eu / float(columns) * float(size), ev / float(rows) * float(size));
        if (edge < 1.5f) return seam;
        // Each slab a shade of its own, with fine grain.
        float shade = 0.9f + 0.12f * Hash(int(cu), int(cv), seed) + 0.05f * ValueNoise(u, v, 16, seed + 7);
        return Color{face.r * shade, face.g * shade, face.b * shade, face.a};
    });
}

TexturePtr ProceduralTexture::Noise(std::string name, int size, int cells, Color dark, Color light,
                                    std::uint32_t seed) {
    cells = std::max(cells, 1);
    return FromFunction(std::move(name), size, size, [=](float u, float v, int, int) {
        // The weights sum to 1, keeping n within 0 to 1. The second layer has twice the cells,
        // still a whole number, so both wrap at the edges.
        float n = 0.65f * ValueNoise(u, v, cells, seed) + 0.35f * ValueNoise(u, v, cells * 2, seed + 13);
        return Color::Lerp(dark, light, n);
    });
}

TexturePtr ProceduralTexture::Disc(std::string name, int size, Color color, float softness) {
    auto t = FromFunction(std::move(name), size, size, [=](float u, float v, int, int) {
        float d = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2;  // 0 centre, 1 rim
        float edge = 1.0f / float(std::max(size, 1));
        // One pixel spans 2 * edge in d, so a softness of 0 still fades the rim over one pixel. A
        // softness of 1 fades all the way from the centre.
        float a = softness > 0 ? Clamp01((1 - d) / Clamp(softness, 0.01f, 1.0f)) : Clamp01((1 - d) / (2 * edge));
        return WithAlpha(color, a);
    });
    t->wrapMode = Texture::WrapMode::Clamp;
    return t;
}

TexturePtr ProceduralTexture::Ring(std::string name, int size, Color color, float thickness) {
    auto t = FromFunction(std::move(name), size, size, [=](float u, float v, int, int) {
        float d = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2;
        float edge = 2.0f / float(std::max(size, 1));
        // Two one-pixel ramps, one falling at the rim and one rising from the hole; the smaller
        // wins. A thickness of 0.2 leaves the band from d = 0.8 to 1.
        float outer = Clamp01((1 - d) / edge), inner = Clamp01((d - (1 - thickness)) / edge);
        return WithAlpha(color, std::min(outer, inner));
    });
    t->wrapMode = Texture::WrapMode::Clamp;
    return t;
}

TexturePtr ProceduralTexture::RoundedBox(std::string name, int width, int height, int radius, Color fill,
                                         Color border, int borderWidth) {
    auto t = FromFunction(std::move(name), width, height, [=](float, float, int x, int y) {
        // Distance outside the rounded rectangle, in pixels (negative inside).
        float px = float(x) + 0.5f, py = float(y) + 0.5f;
        // Capped at half the shorter side, past which opposite corners would overlap.
        float r = float(std::clamp(radius, 0, std::min(width, height) / 2));
        // Stays 0 until the pixel passes the corner centre: with width 100 and radius 10, that is
        // 40 pixels from the middle.
        float qx = std::max(std::fabs(px - float(width) * 0.5f) - (float(width) * 0.5f - r), 0.0f);
        float qy = std::max(std::fabs(py - float(height) * 0.5f) - (float(height) * 0.5f - r), 0.0f);
        float outside = std::sqrt(qx * qx + qy * qy) - r;
        float inset = std::min({px, py, float(width) - px, float(height) - py});
        // In a corner the depth is measured to the arc, elsewhere to the nearest straight side, so
        // the border follows the curve.
        float depth = r > 0 && qx > 0 && qy > 0 ? -outside : inset;
        Color c = borderWidth > 0 && depth < float(borderWidth) ? border : fill;
        return WithAlpha(c, Clamp01(0.5f - outside));
    });
    t->wrapMode = Texture::WrapMode::Clamp;
    return t;
}

TexturePtr ProceduralTexture::Heart(std::string name, int size, Color color) {
    auto t = FromFunction(std::move(name), size, size, [=](float u, float v, int, int) {
        // The classic implicit heart, (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0, y up.
        float x = (u - 0.5f) * 2.5f, y = (0.52f - v) * 2.5f;
        float a = x * x + y * y - 1;
        float f = a * a * a - x * x * y * y * y;
        // f is negative inside; the factor makes pixels opaque from f = -1/12 down, leaving a soft
        // edge.
        return WithAlpha(color, Clamp01(-f * 12.0f));
    });
    t->wrapMode = Texture::WrapMode::Clamp;
    return t;
}

TexturePtr ProceduralTexture::Star(std::string name, int size, Color color) {
    // Ten corners, outer and inner by turns, the first point straight up.
    std::array<Vector2, 10> corners;
    for (int i = 0; i < 10; ++i) {
        float a = kPi * float(i) / 5, r = i % 2 == 0 ? 0.49f : 0.2f;
        corners[std::size_t(i)] = {0.5f + r * std::sin(a), 0.5f - r * std::cos(a)};
    }
    // Even-odd test: each edge crossed to the right of the point flips the answer. The first
    // condition also rules out horizontal edges, so the division never meets a zero. The corners
    // are copied in, as the painter outlives this call.
    auto inside = [=](float x, float y) {
        bool in = false;
        for (std::size_t i = 0, j = 9; i < 10; j = i++) {
            Vector2 a = corners[i], b = corners[j];
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    };
    auto t = FromFunction(std::move(name), size, size, [=](float, float, int x, int y) {
        // Four samples a pixel smooth the edges.
        int hits = 0;
        // k % 2 and k / 2 place the samples at 0.25 and 0.75 of the pixel on each axis, so alpha
        // moves in quarters.
        for (int k = 0; k < 4; ++k)
            hits += inside((float(x) + 0.25f + 0.5f * float(k % 2)) / float(size),
                           (float(y) + 0.25f + 0.5f * float(k / 2)) / float(size));
        return WithAlpha(color, float(hits) / 4);
    });
    t->wrapMode = Texture::WrapMode::Clamp;
    return t;
}

}  // namespace vantrell
