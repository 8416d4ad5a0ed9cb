/*
 * Builds the textures of the run's world as formulas: walls, panes, clouds, hills, coins, hazards
 * and glows. Each method wraps a function from u, v in 0..1 to a colour and passes it through
 * Make, except the sky, which is a plain gradient. v runs downward from the top row, so a small v
 * means the upper part. Inside a painter the order of tests is the order of layers: an early
 * return wins over what follows, and a later assignment covers an earlier one. Noise and hashes
 * take fixed or passed-in seeds, and the methods share no state, so they can be called in any
 * order.
 */
#include "scenes/WorldPictures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/ProceduralTexture.h"

namespace vantrell {

namespace {

// The scene's pictures are functions of the pixel centre alone.
// Painted later (see ProceduralTexture::FromFunction): `colorAt` holds copies of what it uses.
template <typename F>
TexturePtr Make(std::string name, int w, int h, F&& colorAt) {
    // The closure owns colorAt, but that only helps if colorAt owns its own data. Callers
    // therefore capture with [=]; a reference to a local such as grain would dangle once the
    // method has returned.
    return ProceduralTexture::FromFunction(std::move(name), w, h,
                                           [colorAt = std::forward<F>(colorAt)](float u, float v, int, int) { return colorAt(u, v); });
}

Color Grey(float v, float a = 1) { return {v, v, v, a}; }
// Alpha is left alone, so darkening an opaque colour keeps it opaque.
Color Scale(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Distance to the nearest line of a grid of `n` cells across 0..1, in cells.
float GridEdge(float p, float n) {
    // The result is 0 on a line and 0.5 in the middle of a cell. With p = 0.3 and n = 4, c is 1.2
    // and the distance 0.2. Painters multiply it by the pixels in a cell to compare joints in
    // pixels.
    float c = p * n;
    return std::min(c - std::floor(c), std::ceil(c) - c);
}

}  // namespace

// Trim is settled before the theme is looked at, so trims of all themes share one block layout and
// differ by seed alone. A theme outside 1 to 5, zero included, gets the concrete.
TexturePtr WorldPictures::Facade(int theme, bool trim) {
    const int n = 64;  // two metres
    // Each pair of theme and trim gets its own seed: theme 1 gives 13 plain and 14 as trim.
    const std::uint32_t seed = std::uint32_t(theme * 2 + (trim ? 1 : 0) + 11);
    auto grain = [seed](float u, float v) { return 0.06f * ProceduralTexture::ValueNoise(u, v, 16, seed) + 0.04f * ProceduralTexture::ValueNoise(u, v, 32, seed + 5); };
    std::string name = "facade" + std::to_string(theme) + (trim ? "trim" : "");
    if (trim) {
        // Smooth stone or plaster in large blocks, for trims, sills and the plain bands.
        return Make(name, n, n, [=](float u, float v) {
            float e = std::min(GridEdge(u, 2), GridEdge(v, 4)) * 32;
            // The hash takes whole block numbers, so a block has one tone throughout. Grain and
            // tone belong to the block's side of the choice; joints stay flat.
            float k = e < 0.8f ? 0.78f : 0.93f + grain(u, v) + 0.04f * ProceduralTexture::Hash(int(u * 2), int(v * 4), seed);
            return Grey(k);
        });
    }
    switch (theme) {
        case 1:  // bricks in running bond, 0.25 m a course
            return Make(name, n, n, [=](float u, float v) {
                float rows = 8, cols = 4;
                int row = int(v * rows);
                // Odd courses slide by half a brick. At u = 0.125 an even row has uu = 0.5, the
                // middle of a brick, while an odd row has 1.0, a joint.
                float uu = u * cols + (row % 2 ? 0.5f : 0);
                // The offset has to be in uu before the distance is taken, which is why GridEdge
                // isn't used here. The factor n / cols turns it into pixels, 16 to a brick.
                float eu = std::min(uu - std::floor(uu), std::ceil(uu) - uu) * (n / cols);
                float ev = GridEdge(v, rows) * (n / rows);
                if (std::min(eu, ev) < 0.9f) return Grey(0.86f);
                float k = 0.72f + 0.22f * ProceduralTexture::Hash(int(std::floor(uu)), row, seed) + grain(u, v);
                return Color{k * 1.0f, k * 0.93f, k * 0.9f, 1};
            });
        case 2:  // cladding: tall panels with a shadowed joint and a bright edge
            return Make(name, n, n, [=](float u, float v) {
                float eu = GridEdge(u, 2) * 32, ev = GridEdge(v, 1) * 64;
                if (eu < 0.8f || ev < 0.8f) return Grey(0.45f);
                float sheen = 0.9f + 0.1f * (1 - v) + grain(u, v) * 0.5f;
                // Joint pixels have already returned, so this catches only the pixel next to the
                // joint, whose centre lies 1.5 pixels from the line.
                if (eu < 2.0f) sheen += 0.12f;
                return Grey(std::min(sheen, 1.0f));
            });
        case 3:  // stone blocks of uneven widths, mossy at their feet
            return Make(name, n, n, [=](float u, float v) {
                float rows = 4;
                int row = int(v * rows);
                // One hash per row slides the whole course, so upright joints don't line up from
                // row to row. Within a course they stay 32 pixels apart.
                float shift = ProceduralTexture::Hash(row, 3, seed) * 0.7f;
                float uu = u * 2 + shift;
                float eu = std::min(uu - std::floor(uu), std::ceil(uu) - uu) * 32;
                float ev = GridEdge(v, rows) * 16;
                if (std::min(eu, ev) < 1.0f) return Grey(0.55f);
                float k = 0.78f + 0.16f * ProceduralTexture::Hash(int(std::floor(uu)), row, seed) + grain(u, v) * 1.5f;
                float foot = v * rows - std::floor(v * rows);
                Color c = Grey(k);
                // foot runs from 0 at a stone's top to 1 at its bottom. Moss starts at 0.75 and
                // grows to a weight of 0.6 at the lower edge, then the noise breaks it into
                // patches; at 0.9 the weight is 0.36 times the noise.
                if (foot > 0.75f) c = Color::Lerp(c, Color{0.55f, 0.75f, 0.45f, 1}, (foot - 0.75f) * 2.4f * ProceduralTexture::ValueNoise(u, v, 8, seed));
                return c;
            });
        case 4:  // small glazed tiles, every other column a shade darker
            return Make(name, n, n, [=](float u, float v) {
                float e = std::min(GridEdge(u, 8), GridEdge(v, 8)) * 8;
                if (e < 0.9f) return Grey(0.6f);
                float k = (int(u * 8) % 2 ? 0.84f : 0.96f) + 0.05f * ProceduralTexture::Hash(int(u * 8), int(v * 8), seed);
                // A glaze highlight at each tile's top left.
                float lu = u * 8 - std::floor(u * 8), lv = v * 8 - std::floor(v * 8);
                // With the grout taken out above, one pixel of each 8-pixel tile passes: its
                // centre is at 1.5, 1.5, and 3 / 8 = 0.375. The next ones reach exactly 0.5 and
                // fail.
                if (lu + lv < 0.5f) k += 0.06f;
                return Grey(std::min(k, 1.0f));
            });
        case 5:  // dark rock split by glowing cracks
            return Make(name, n, n, [=](float u, float v) {
                // Folding the noise about 0.5 gives 0 wherever it crosses that value, which turns
                // smooth blobs into thin winding lines.
                float ridge = std::fabs(ProceduralTexture::ValueNoise(u, v, 4, seed) - 0.5f) * 2;
                float ridge2 = std::fabs(ProceduralTexture::ValueNoise(u, v, 8, seed + 3) - 0.5f) * 2;
                float crack = std::min(ridge, ridge2 + 0.15f);
                float k = 0.55f + 0.35f * ProceduralTexture::ValueNoise(u, v, 16, seed + 9);
                // The blend ends at Grey(k) when crack reaches 0.08, the same colour as the rock
                // beyond, so the glow has no hard edge. At 0.04 it is half glow, half rock.
                if (crack < 0.08f) return Color::Lerp(Color{3.0f, 1.2f, 0.4f, 1}, Grey(k), crack / 0.08f);
                return Grey(k);
            });
        default:  // concrete panels, 2 m by 1 m, with tie holes
            return Make(name, n, n, [=](float u, float v) {
                float eu = GridEdge(u, 1) * 64, ev = GridEdge(v, 2) * 32;
                if (eu < 0.7f || ev < 0.7f) return Grey(0.8f);
                float lu = u, lv = v * 2 - std::floor(v * 2);
                // A panel is twice as wide as it is high, so the squared u distance counts four
                // times to keep the holes round. Their radius is the root of 0.002, about 0.045 m
                // or 1.4 pixels.
                for (float hx : {0.1f, 0.5f, 0.9f})
                    for (float hy : {0.25f, 0.75f})
                        if ((lu - hx) * (lu - hx) * 4 + (lv - hy) * (lv - hy) < 0.002f) return Grey(0.74f);
                float k = 0.9f + 0.05f * ProceduralTexture::Hash(0, int(v * 2), seed) + grain(u, v);
                return Grey(std::min(k, 1.0f));
            });
    }
}

TexturePtr WorldPictures::Glass(bool lit) {
    auto t = Make(lit ? "glassLit" : "glass", 32, 64, [=](float u, float v) {
        Color top = lit ? Color{1.0f, 0.86f, 0.55f, 1} : Color{0.62f, 0.78f, 0.92f, 1};
        // A lit pane swaps the cold blue gradient for a warm one and takes weaker shine below; the
        // geometry is the same for both.
        Color bottom = lit ? Color{0.85f, 0.55f, 0.28f, 1} : Color{0.16f, 0.24f, 0.36f, 1};
        Color c = Color::Lerp(top, bottom, v);
        // A slanted shine across the pane.
        float s = u * 0.7f + v;
        if (s > 0.35f && s < 0.5f) c = Color::Lerp(c, Color::White(), lit ? 0.15f : 0.35f);
        if (s > 0.56f && s < 0.6f) c = Color::Lerp(c, Color::White(), lit ? 0.1f : 0.2f);
        // The cross of the window's muntins.
        if (std::fabs(u - 0.5f) < 0.035f || std::fabs(v - 0.42f) < 0.02f) c = Scale(Color::White(), 0.92f);
        return c;
    });
    // Top and bottom colours differ, so a repeating texture would let filtering mix one edge into
    // the other.
    t->wrapMode = Texture::WrapMode::Clamp;
    return t;
}

TexturePtr WorldPictures::CloudBand() {
    auto t = Make("cloudBand", 128, 64, [=](float u, float v) {
        // Heaps along the top and the bottom; the band's body is solid.
        float topEdge = 0.18f + 0.14f * ProceduralTexture::ValueNoise(u, 0.1f, 6, 41) + 0.06f * ProceduralTexture::ValueNoise(u, 0.3f, 14, 43);
        float bottomEdge = 0.84f - 0.1f * ProceduralTexture::ValueNoise(u, 0.7f, 5, 47) - 0.05f * ProceduralTexture::ValueNoise(u, 0.9f, 12, 53);
        // The nearer edge decides. Alpha is 0 outside the band and full from 1/14 of the height
        // inside, about 4.6 pixels; a point 0.05 inside gets 0.7.
        float a = Clamp01(std::min(v - topEdge, bottomEdge - v) * 14);
        float shade = 0.86f + 0.14f * (1 - v) + 0.05f * ProceduralTexture::ValueNoise(u, v, 16, 59);
        return Grey(std::min(shade, 1.0f), a);
    });
    t->wrapMode = Texture::WrapMode::Clamp;
    return t;
}

TexturePtr WorldPictures::CloudPuff(std::uint32_t seed) {
    auto t = Make("cloudPuff" + std::to_string(seed), 64, 32, [=](float u, float v) {
        // Three to four round heaps on a flat foot.
        float a = 0;
        for (int k = 0; k < 4; ++k) {
            float cx = 0.2f + 0.2f * float(k) + 0.06f * (ProceduralTexture::Hash(k, 1, seed) - 0.5f);
            float r = 0.16f + 0.12f * ProceduralTexture::Hash(k, 2, seed);
            // Larger heaps rise higher while their feet stay nearly level: the lowest point is
            // 0.78 + 0.1 r. With r = 0.2 the centre is at 0.6, the top at 0.4 and the foot at 0.8.
            float cy = 0.78f - r * 0.9f;
            float dx = (u - cx) * 2, dy = v - cy;
            // Taking the maximum merges overlapping heaps into one outline, with no seam where
            // they meet.
            a = std::max(a, Clamp01((r - std::sqrt(dx * dx * 0.25f + dy * dy)) * 30));
        }
        a *= Clamp01((0.86f - v) * 20);
        float shade = 0.82f + 0.18f * (1 - v);
        return Grey(shade, a);
    });
    t->wrapMode = Texture::WrapMode::Clamp;
    return t;
}

TexturePtr WorldPictures::Mountain() {
    return Make("mountain", 64, 64, [=](float u, float v) {
        // v = 0 is the top row of the picture, the cone's apex.
        float height = 1 - v;
        float snowLine = 0.62f + 0.12f * ProceduralTexture::ValueNoise(u, 0.5f, 8, 71);
        // The same noise shades both rock and snow, so the folds carry on across the snow line.
        float ridge = ProceduralTexture::ValueNoise(u, v, 8, 73);
        Color rock = Color::Lerp(Color{0.34f, 0.40f, 0.50f, 1}, Color{0.58f, 0.64f, 0.74f, 1}, height);
        rock = Scale(rock, 0.85f + 0.3f * ridge);
        if (height > snowLine) return Color::Lerp(Color{0.86f, 0.9f, 0.96f, 1}, Color::White(), ridge);
        return rock;
    });
}

TexturePtr WorldPictures::FarHills() {
    auto t = Make("farHills", 128, 32, [=](float u, float v) {
        // The skyline as a height in v for each u: broad hills plus a finer ripple. Whatever lies
        // above it is clear.
        float ridge = 0.35f + 0.3f * ProceduralTexture::ValueNoise(u, 0.2f, 6, 121) + 0.12f * ProceduralTexture::ValueNoise(u, 0.6f, 18, 127);
        if (v < ridge) return Color::Clear();
        float depth = Clamp01((v - ridge) * 3);
        // Alpha fills within 1/60 of the height, about half a pixel, just enough to soften the
        // skyline. The shade drops from 1 to 0.75 over the first third below it: 0.1 down gives
        // 0.925.
        return Grey(1.0f - 0.25f * depth, Clamp01((v - ridge) * 60));
    });
    t->wrapMode = Texture::WrapMode::Clamp;
    return t;
}

TexturePtr WorldPictures::Sky(Color top, Color bottom) {
    // The colour changes only with v, so four columns are enough.
    return ProceduralTexture::VerticalGradient("sky", 4, 64, top, bottom);
}

TexturePtr WorldPictures::CoinFace() {
    auto t = Make("coinFace", 64, 64, [=](float u, float v) {
        float x = u - 0.5f, y = v - 0.5f;
        // Doubling makes d 0 at the centre and 1 where the circle touches the picture's sides. The
        // corners lie beyond 1 and are cleared.
        float d = std::sqrt(x * x + y * y) * 2;
        if (d > 1) return Color::Clear();
        Color gold{1.0f, 0.80f, 0.22f, 1}, deep{0.80f, 0.50f, 0.08f, 1}, pale{1.0f, 0.95f, 0.62f, 1};
        Color c = gold;
        if (d > 0.82f) c = Color::Lerp(pale, deep, (d - 0.82f) / 0.18f);        // the rim, lit at its inner edge
        else if (d > 0.7f) c = deep;                                                // the groove inside the rim
        // A five-pointed star in the middle, raised.
        float a = std::atan2(x, -y);
        // The angle is measured from straight up, so one tip points to the top. The cosine peaks
        // five times a turn: after the 1.15 below, the edge lies at d = 0.552 on a tip and 0.184
        // between tips.
        float star = 0.32f + 0.16f * std::cos(a * 5);
        if (d < star * 1.15f && d <= 0.7f) c = Color::Lerp(pale, gold, d / 0.45f);
        // The shine: a bright slash from the top left.
        float s = x + y;
        // The limit on d lets the slash cross the star and groove but stops it short of the rim,
        // which begins at 0.82.
        if (s > -0.3f && s < -0.18f && d < 0.8f) c = Color::Lerp(c, Color::White(), 0.55f);
        // Set after all the blending. The radius is 32 pixels, so (1 - d) * 32 is the distance to
        // the edge in pixels and the outline fades over one pixel.
        c.a = Clamp01((1 - d) * 32);
        return c;
    });
    t->wrapMode = Texture::WrapMode::Clamp;
    return t;
}

TexturePtr WorldPictures::Crate() {
    return Make("crate", 64, 64, [=](float u, float v) {
        float edge = std::min({u, v, 1 - u, 1 - v});
        Color wood{0.78f, 0.52f, 0.26f, 1}, dark{0.45f, 0.27f, 0.12f, 1}, band{1.0f, 0.78f, 0.2f, 1};
        // Gold corner bands.
        bool corner = (u < 0.2f || u > 0.8f) && (v < 0.2f || v > 0.8f);
        // The frame hides the brace and planks beneath it. A corner needs both coordinates near an
        // end: 0.05, 0.15 is gold, while 0.05, 0.5 is plain frame.
        if (edge < 0.1f) return corner ? band : Scale(wood, 0.85f);
        if (edge < 0.13f) return dark;
        // The brace from corner to corner.
        if (std::fabs(u - v) < 0.07f) return Scale(wood, 1.08f);
        if (std::fabs(u - v) < 0.09f) return dark;
        // Planks with grain.
        float plank = GridEdge(v, 4) * 16;
        if (plank < 0.6f) return dark;
        // Squeezing u to 0.3 stretches the noise along the plank. The sine adds about 9.5 waves
        // across the crate, and noise in its phase keeps them from being regular.
        float grain = 0.9f + 0.12f * ProceduralTexture::ValueNoise(u * 0.3f, v, 16, 83) + 0.05f * std::sin(u * 60 + ProceduralTexture::ValueNoise(u, v, 8, 87) * 6);
        return Scale(wood, grain);
    });
}

TexturePtr WorldPictures::Steel() {
    return Make("steel", 32, 32, [=](float u, float v) {
        // u goes round the spike: a bright streak on the lit side, dark on the far side.
        float lit = 0.5f + 0.5f * std::cos((u - 0.62f) * 2 * kPi);
        float k = 0.35f + 0.5f * lit + 0.06f * ProceduralTexture::ValueNoise(u, v, 16, 91);
        if (std::fabs(u - 0.62f) < 0.04f) k = 1.0f;
        // The tip is polished brighter.
        k += 0.15f * (1 - v) * (1 - v);
        return Color{k * 0.92f, k * 0.95f, std::min(k * 1.02f, 1.0f), 1};
    });
}

TexturePtr WorldPictures::Bubble() {
    auto t = Make("bubble", 64, 64, [=](float u, float v) {
        float x = u - 0.5f, y = v - 0.5f;
        float d = std::sqrt(x * x + y * y) * 2;
        if (d > 1) return Color::Clear();
        // The sixth power leaves the middle almost clear and crowds the film at the rim: alpha is
        // 0.1 at the centre, 0.11 at d = 0.5 and 0.58 at d = 0.9.
        float a = 0.1f + 0.9f * std::pow(d, 6.0f);
        float hx = x + 0.2f, hy = y + 0.22f;
        // A highlight at the upper left. The 2.5 on the vertical term flattens it into an oval,
        // about 0.14 wide and 0.09 high from its centre.
        float spot = Clamp01(1 - std::sqrt(hx * hx + hy * hy * 2.5f) * 7);
        a = std::max(a, spot);
        return Grey(1, a * Clamp01((1 - d) * 40));
    });
    t->wrapMode = Texture::WrapMode::Clamp;
    return t;
}

TexturePtr WorldPictures::Field() {
    auto t = Make("field", 64, 64, [=](float u, float v) {
        float x = u - 0.5f, y = v - 0.5f;
        float d = std::sqrt(x * x + y * y) * 2;
        float ang = std::atan2(y, x);
        float a = 0;
        for (float r : {0.45f, 0.7f, 0.92f}) {
            // Solid within 0.02 of the ring and gone by about 0.053. The outer ring so ends at
            // 0.973, inside the picture, and no separate circle test is needed.
            float line = Clamp01(1.6f - std::fabs(d - r) * 30);
            // Dashes, offset from ring to ring.
            float dash = std::sin(ang * 6 + r * 10) > -0.2f ? 1.0f : 0.0f;
            a = std::max(a, line * dash);
        }
        return Grey(1, a);
    });
    t->wrapMode = Texture::WrapMode::Clamp;
    return t;
}

TexturePtr WorldPictures::Glow() {
    auto t = Make("glow", 64, 64, [=](float u, float v) {
        float d = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2;
        // Clamp before squaring: in the corners 1 - d is negative, and its square would light them
        // up again. Squaring lets the glow reach 0 without a visible rim; d = 0.5 gives 0.25.
        float a = Clamp01(1 - d);
        return Grey(1, a * a);
    });
    t->wrapMode = Texture::WrapMode::Clamp;
    return t;
}

TexturePtr WorldPictures::Token() {
    auto t = Make("token", 64, 64, [=](float u, float v) {
        float x = u - 0.5f, y = v - 0.5f;
        float d = std::sqrt(x * x + y * y) * 2;
        if (d > 1) return Color::Clear();
        float k = 0.88f;
        // y is negative in the upper half, so the rim is 0.92 there and 0.67 below.
        if (d > 0.84f) k = 0.62f + 0.5f * (y < 0 ? 0.6f : 0.1f);   // the rim, lit from above
        else if (d > 0.76f) k = 1.0f;                               // a bright bevel inside it
        else k = 0.8f + 0.2f * (1 - d);                             // the face, brighter at the centre
        Color c = Grey(std::min(k, 1.0f));
        c.a = Clamp01((1 - d) * 32);
        return c;
    });
    t->wrapMode = Texture::WrapMode::Clamp;
    return t;
}

TexturePtr WorldPictures::Portal() {
    auto t = Make("portal", 64, 64, [=](float u, float v) {
        float x = u - 0.5f, y = v - 0.5f;
        float d = std::sqrt(x * x + y * y) * 2;
        if (d > 1) return Color::Clear();
        float a = std::atan2(y, x);
        // Three arms, a whole number so that they close where atan2 jumps. The d term winds each
        // by 9 / 3 = 3 radians from centre to edge, just under half a turn.
        float arms = 0.5f + 0.5f * std::sin(a * 3 + d * 9);
        Color rim{0.85f, 0.7f, 1.0f, 1}, deep{0.2f, 0.05f, 0.45f, 1};
        // The arms are weighted by d, so they fade out toward the centre, where the angle swings
        // wildly between neighbouring pixels.
        Color c = Color::Lerp(deep, rim, Clamp01(d * 0.7f + arms * 0.5f * d));
        if (d > 0.86f) c = Color::Lerp(c, Color::White(), (d - 0.86f) * 5);
        // The first factor softens the last 1/24 of the radius; the second leaves the middle at
        // 0.55, so what is behind shows through.
        c.a = Clamp01((1 - d) * 24) * (0.55f + 0.45f * d);
        return c;
    });
    t->wrapMode = Texture::WrapMode::Clamp;
    return t;
}

TexturePtr WorldPictures::Magma() {
    return Make("magma", 128, 128, [=](float u, float v) {
        // The weights add up to 1, so n keeps the range of the noise itself.
        float n = 0.6f * ProceduralTexture::ValueNoise(u, v, 4, 101) + 0.3f * ProceduralTexture::ValueNoise(u, v, 8, 103) + 0.1f * ProceduralTexture::ValueNoise(u, v, 16, 107);
        float vein = std::fabs(ProceduralTexture::ValueNoise(u, v, 6, 109) - 0.5f) * 2;
        Color crust{0.30f, 0.06f, 0.03f, 1}, hot{1.0f, 0.42f, 0.06f, 1}, white{1.0f, 0.92f, 0.45f, 1};
        // Crust up to n = 0.35, fully hot from about 0.8.
        Color c = Color::Lerp(crust, hot, Clamp01((n - 0.35f) * 2.2f));
        // Veins are laid over crust and hot rock alike and blend back into c at 0.12. A noise
        // value of 0.53 gives vein = 0.06, half white and half c.
        if (vein < 0.12f) c = Color::Lerp(white, c, vein / 0.12f);
        return c;
    });
}

}  // namespace vantrell
