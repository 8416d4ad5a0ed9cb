/*
 * Draws small procedural textures and samples single pixels at spots where the shape or pattern
 * decides the answer. The shape checks read mostly alpha, while the pattern checks read colours
 * and wrap modes. Textures are sampled as soon as they are returned, and no engine is needed.
 */
#include <gtest/gtest.h>

#include "engine/render/ProceduralTexture.h"

using namespace vantrell;

namespace {
float Alpha(const TexturePtr& t, int x, int y) { return t->GetPixel(x, y).a; }
}  // namespace

TEST(ProceduralTexture, ShapesAreOpaqueInsideAndClearOutside) {
    auto disc = ProceduralTexture::Disc("coin", 32, {1, 0.8f, 0.2f, 1});
    EXPECT_FLOAT_EQ(Alpha(disc, 16, 16), 1);
    EXPECT_FLOAT_EQ(Alpha(disc, 0, 0), 0);
    // The last argument softens the disc: (16, 4) is about three quarters of the way from centre
    // to edge, so its alpha must be partial.
    auto soft = ProceduralTexture::Disc("dot", 32, Color::White(), 1.0f);
    EXPECT_GT(Alpha(soft, 16, 16), 0.9f);
    EXPECT_LT(Alpha(soft, 16, 4), 0.5f);
    EXPECT_GT(Alpha(soft, 16, 4), 0.0f);

    auto ring = ProceduralTexture::Ring("ring", 64, Color::White(), 0.2f);
    EXPECT_FLOAT_EQ(Alpha(ring, 32, 32), 0);  // hollow
    EXPECT_FLOAT_EQ(Alpha(ring, 32, 2), 1);   // on the band

    // Row 0 is the top of the picture, so the lobes have small y values.
    auto heart = ProceduralTexture::Heart("heart", 64, {1, 0, 0, 1});
    EXPECT_FLOAT_EQ(Alpha(heart, 32, 36), 1);
    EXPECT_FLOAT_EQ(Alpha(heart, 32, 6), 0);   // the notch between the lobes
    EXPECT_FLOAT_EQ(Alpha(heart, 18, 16), 1);  // a lobe
    EXPECT_FLOAT_EQ(Alpha(heart, 2, 62), 0);
    auto star = ProceduralTexture::Star("star", 64, Color::White());
    EXPECT_FLOAT_EQ(Alpha(star, 32, 32), 1);
    EXPECT_FLOAT_EQ(Alpha(star, 32, 3), 1);  // the top point
    EXPECT_FLOAT_EQ(Alpha(star, 32, 48), 0);  // between the two lower points
    EXPECT_FLOAT_EQ(Alpha(star, 2, 2), 0);

    // Row 1 falls inside the 3 pixel border and (50, 20) in the fill.
    auto box = ProceduralTexture::RoundedBox("button", 100, 40, 12, {0, 0, 1, 1}, {1, 1, 1, 1}, 3);
    EXPECT_FLOAT_EQ(Alpha(box, 0, 0), 0);  // the corner is cut
    EXPECT_EQ(box->GetPixel(50, 20), (Color{0, 0, 1, 1}));
    EXPECT_EQ(box->GetPixel(50, 1), (Color{1, 1, 1, 1}));  // the border
}

TEST(ProceduralTexture, PatternsRunAsAsked) {
    auto sky = ProceduralTexture::VerticalGradient("sky", 4, 64, {0, 0, 1, 1}, {1, 1, 1, 1});
    EXPECT_LT(sky->GetPixel(0, 0).r, 0.05f);
    EXPECT_GT(sky->GetPixel(0, 63).r, 0.95f);
    EXPECT_EQ(sky->wrapMode, Texture::WrapMode::Clamp);

    // Two repeats over 32 pixels give a period of 16, so the colour changes every 8 rows and is
    // back at row 16.
    auto stripes = ProceduralTexture::Stripes("rope", 32, 2, {1, 0, 0, 1}, {0, 0, 1, 1});
    EXPECT_EQ(stripes->GetPixel(0, 0), (Color{1, 0, 0, 1}));
    EXPECT_EQ(stripes->GetPixel(0, 8), (Color{0, 0, 1, 1}));
    EXPECT_EQ(stripes->GetPixel(0, 16), (Color{1, 0, 0, 1}));
    EXPECT_EQ(stripes->wrapMode, Texture::WrapMode::Repeat);

    // Only the last argument differs between b and c, so it alone must change the pixels.
    auto a = ProceduralTexture::Noise("rock", 32, 4, Color::Black(), Color::White(), 3);
    auto b = ProceduralTexture::Noise("rock", 32, 4, Color::Black(), Color::White(), 3);
    auto c = ProceduralTexture::Noise("rock", 32, 4, Color::Black(), Color::White(), 4);
    EXPECT_EQ(a->pixels(), b->pixels());
    EXPECT_NE(a->pixels(), c->pixels());
    // It repeats without a seam: the two edges are close.
    EXPECT_NEAR(a->GetPixel(0, 10).r, a->GetPixel(31, 10).r, 0.12f);

    auto wall = ProceduralTexture::Panels("wall", 64, 2, 2, {0.6f, 0.6f, 0.6f, 1}, {0, 0, 0, 1});
    EXPECT_EQ(wall->GetPixel(32, 10), (Color{0, 0, 0, 1}));  // the seam between the columns
    // The middle of a panel is only held above 0.4, not to the exact 0.6 passed in.
    EXPECT_GT(wall->GetPixel(16, 16).r, 0.4f);
}
