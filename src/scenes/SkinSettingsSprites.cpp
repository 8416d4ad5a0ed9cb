/*
 * Supplies interface pictures by sprite name, computing their pixels instead of loading image
 * files. RegisterSkinSettingsSprites hands SpriteLibrary a set of makers; when one runs, it builds
 * its texture either from a colour function that Paint evaluates pixel by pixel or from a shared
 * texture helper. The colour functions combine the inside-or-outside tests InBox, InDisc and
 * NearLine, and the order of those tests decides which part lies on top. A maker spells its sprite
 * name again for the texture, so the two spellings have to change together.
 */
#include "scenes/SkinSettingsSprites.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include <fmt/format.h>

#include "engine/render/ProceduralTexture.h"
#include "engine/render/SpriteLibrary.h"
#include "scenes/MainSceneValues.h"

namespace vantrell {

namespace {

// Side of a painted icon in pixels. One pixel is 1/64 of the unit square, so a stroke with a half
// width of 0.05 comes out about 6.4 pixels thick.
constexpr int kIcon = 64;
constexpr Color kGold{1.0f, 0.80f, 0.25f, 1};
constexpr Color kPanelFill{0.14f, 0.18f, 0.30f, 0.96f};
constexpr Color kPanelBorder{0.45f, 0.62f, 0.95f, 1};
constexpr Color kCellFill{0.22f, 0.27f, 0.42f, 1};
constexpr Color kCellBorder{0.35f, 0.42f, 0.60f, 1};
constexpr Color kTabOn{0.30f, 0.58f, 0.98f, 1};
constexpr Color kTabOff{0.20f, 0.25f, 0.38f, 1};
constexpr Color kIconOn{1, 1, 1, 1};
constexpr Color kIconOff{0.55f, 0.60f, 0.70f, 1};
constexpr Color kGem{0.45f, 0.88f, 1.0f, 1};
constexpr Color kLock{0.80f, 0.82f, 0.88f, 1};
constexpr Color kEquip{0.25f, 0.80f, 0.35f, 1};
constexpr Color kClose{0.92f, 0.30f, 0.28f, 1};
constexpr Color kVideo{0.98f, 0.55f, 0.15f, 1};
constexpr Color kSliderBack{0.10f, 0.12f, 0.20f, 1};
constexpr Color kSliderFill{0.35f, 0.75f, 1.0f, 1};


// A square picture painted from a function of the pixel centre, u right and v down, 0 to 1;
// whatever it leaves out is transparent.
template <typename F>
TexturePtr Paint(std::string name, F&& colorAt) {
    auto t = Texture::Create(std::move(name), kIcon, kIcon);
    // Four bytes per pixel, red, green, blue, alpha: 64 * 64 * 4 = 16384 bytes.
    std::vector<std::uint8_t> px(std::size_t(kIcon) * kIcon * 4);
    for (int y = 0; y < kIcon; ++y)
        for (int x = 0; x < kIcon; ++x) {
            // The half-pixel offset keeps u and v strictly between 0 and 1 (0.0078 to 0.9922), so
            // a pattern that computes int(u * bands) never reaches the band past the last. One
            // sample per pixel also means that edges are hard, not blended.
            Color c = colorAt((float(x) + 0.5f) / kIcon, (float(y) + 0.5f) / kIcon);
            // Rows follow one another from v = 0 downward. Pixel x = 3, y = 2 starts at byte (2 *
            // 64 + 3) * 4 = 524.
            std::size_t i = (std::size_t(y) * kIcon + std::size_t(x)) * 4;
            px[i] = UnitToByte(c.r);
            px[i + 1] = UnitToByte(c.g);
            px[i + 2] = UnitToByte(c.b);
            px[i + 3] = UnitToByte(c.a);
        }
    t->SetPixels(std::move(px));
    // Clamping keeps filtering at the border from blending in pixels of the opposite edge.
    t->wrapMode = Texture::WrapMode::Clamp;
    return t;
}

// Edges count as inside. The first corner must hold the smaller values, otherwise nothing is
// inside.
bool InBox(float u, float v, float u0, float v0, float u1, float v1) {
    return u >= u0 && u <= u1 && v >= v0 && v <= v1;
}
// Compares squared distances, which spares a square root for every pixel.
bool InDisc(float u, float v, float cu, float cv, float r) {
    return (u - cu) * (u - cu) + (v - cv) * (v - cv) <= r * r;
}
// Within `half` of the segment from (u0, v0) to (u1, v1).
bool NearLine(float u, float v, float u0, float v0, float u1, float v1, float half) {
    float du = u1 - u0, dv = v1 - v0;
    // Projects the point on the line and clamps to the ends, which gives strokes round caps. The
    // ends must differ, since the length squared is the divisor. For (0.32, 0.32) to (0.68, 0.68),
    // the point (0.5, 0.5) gives t = 0.5 and a distance of 0.
    float t = Clamp01(((u - u0) * du + (v - v0) * dv) / (du * du + dv * dv));
    float eu = u0 + du * t - u, ev = v0 + dv * t - v;
    return eu * eu + ev * ev <= half * half;
}

// A shirt: body and sleeves, the collar cut out.
bool InShirt(float u, float v) {
    // The disc is centred on the shirt's top edge, so its lower half forms the neckline. It has to
    // be tested first, because both boxes below would accept these points.
    if (InDisc(u, v, 0.5f, 0.2f, 0.1f)) return false;
    return InBox(u, v, 0.3f, 0.2f, 0.7f, 0.9f) || InBox(u, v, 0.1f, 0.2f, 0.9f, 0.45f);
}

// The same two-colour kinds of pattern the cloths themselves show.
bool ClothPattern(int cloth, float u, float v) {
    // Cloths 0 to 3 get four wide bands, later ones eight narrow ones. Cloth 5 thus has 8 bands of
    // 8 pixels, and 5 % 4 = 1 makes them upright stripes.
    int bands = cloth < 4 ? 4 : 8;
    int x = int(u * float(bands)), y = int(v * float(bands));
    switch (cloth % 4) {
        case 0: return y % 2 == 0;
        case 1: return x % 2 == 0;
        case 2: return (x + y) % 2 == 0;
        default: return int((u + v) * float(bands)) % 2 == 0;
    }
}

TexturePtr ClothIcon(int cloth) {
    using namespace mainscene;
    // The colours wrap around the table, but ClothPattern receives the unwrapped number, so an id
    // past the table repeats colours and may still differ in pattern.
    const auto& colors = kClothColors[std::size_t(cloth % kClothSkinCount)];
    return Paint(fmt::format("BagPanel_cloth{}", cloth), [&](float u, float v) {
        if (!InShirt(u, v)) return Color::Clear();
        return ClothPattern(cloth, u, v) ? colors[0] : colors[1];
    });
}

// A rope across the icon: two twisted strands for the textured ropes, one colour for the plain.
TexturePtr RopeIcon(int rope) {
    using namespace mainscene;
    // Ids below kRopeTextureCount index the two-colour table; later ids count from zero again in
    // the plain table and wrap at its end. The subtraction runs only for those later ids, so it
    // can't go negative.
    bool textured = rope < kRopeTextureCount;
    Color a = textured ? kRopeTextureColors[std::size_t(rope)][0]
                       : kRopeColors[std::size_t(rope - kRopeTextureCount) % kRopeColors.size()];
    Color b = textured ? kRopeTextureColors[std::size_t(rope)][1] : a;
    // The strand formula adds 1 so that its value stays above zero, at least about 0.3. Below
    // zero, int() would round the other way and make one strand twice as wide.
    return Paint(fmt::format("BagPanel_rope{}", rope), [&](float u, float v) {
        if (!NearLine(u, v, 0.15f, 0.85f, 0.85f, 0.15f, 0.09f)) return Color::Clear();
        // Strands cross the rope's length at a slant.
        return int((u * 1.3f - v * 0.7f + 1) * 8) % 2 == 0 ? a : b;
    });
}

TexturePtr Lock(std::string name) {
    return Paint(std::move(name), [](float u, float v) {
        // The shackle is a ring between radii 0.15 and 0.24, cut off at v = 0.45, exactly where
        // the body's box begins.
        bool shackle = InDisc(u, v, 0.5f, 0.42f, 0.24f) && !InDisc(u, v, 0.5f, 0.42f, 0.15f) && v < 0.45f;
        return (shackle || InBox(u, v, 0.2f, 0.45f, 0.8f, 0.9f)) ? kLock : Color::Clear();
    });
}

TexturePtr Check(std::string name) {
    return Paint(std::move(name), [](float u, float v) {
        if (!InDisc(u, v, 0.5f, 0.5f, 0.46f)) return Color::Clear();
        // Both strokes share the point (0.44, 0.7), and their round caps close the corner of the
        // tick.
        bool tick =
            NearLine(u, v, 0.27f, 0.52f, 0.44f, 0.7f, 0.06f) || NearLine(u, v, 0.44f, 0.7f, 0.75f, 0.32f, 0.06f);
        return tick ? Color::White() : kEquip;
    });
}

TexturePtr Diamond(std::string name) {
    return Paint(std::move(name), [](float u, float v) {
        // The two scaled distances add up to 1 on the outline, with half axes of 0.42 and 0.46.
        // The point (0.8, 0.73) gives 0.71 + 0.5 = 1.21 and lies outside.
        float d = std::fabs(u - 0.5f) / 0.42f + std::fabs(v - 0.5f) / 0.46f;
        if (d > 1) return Color::Clear();
        // The right half is mixed 35 percent towards white, which makes it read as a lit facet.
        return u < 0.5f ? kGem : Color::Lerp(kGem, Color::White(), 0.35f);
    });
}

TexturePtr Cross(std::string name) {
    return Paint(std::move(name), [](float u, float v) {
        if (!InDisc(u, v, 0.5f, 0.5f, 0.46f)) return Color::Clear();
        bool x = NearLine(u, v, 0.32f, 0.32f, 0.68f, 0.68f, 0.06f) || NearLine(u, v, 0.68f, 0.32f, 0.32f, 0.68f, 0.06f);
        return x ? Color::White() : kClose;
    });
}

// A loudspeaker with its waves, or struck through.
TexturePtr Speaker(std::string name, bool on) {
    return Paint(std::move(name), [on](float u, float v) {
        // The cone starts with the box's half height of 0.12 at u = 0.3, so the two join without a
        // step, and widens to about 0.38 at u = 0.52.
        bool body = InBox(u, v, 0.12f, 0.38f, 0.3f, 0.62f) ||
                    (u >= 0.3f && u <= 0.52f && std::fabs(v - 0.5f) <= 0.12f + (u - 0.3f) * 1.2f);
        if (body) return on ? kIconOn : kIconOff;
        if (on) {
            // The waves are two bands of a circle around the icon's centre, kept only right of u =
            // 0.58 to leave a gap after the cone.
            float r = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f));
            bool wave = u > 0.58f && ((r > 0.16f && r < 0.21f) || (r > 0.28f && r < 0.33f));
            return wave ? kIconOn : Color::Clear();
        }
        return NearLine(u, v, 0.6f, 0.35f, 0.88f, 0.65f, 0.05f) || NearLine(u, v, 0.88f, 0.35f, 0.6f, 0.65f, 0.05f)
                   ? kClose
                   : Color::Clear();
    });
}

// A quaver, struck through when off.
TexturePtr Note(std::string name, bool on) {
    return Paint(std::move(name), [on](float u, float v) {
        bool note = InDisc(u, v, 0.38f, 0.72f, 0.13f) || InBox(u, v, 0.46f, 0.18f, 0.53f, 0.72f) ||
                    NearLine(u, v, 0.5f, 0.2f, 0.72f, 0.36f, 0.05f);
        if (note) return on ? kIconOn : kIconOff;
        // Tested after the note, so the strike passes behind it and shows only around it.
        if (!on && NearLine(u, v, 0.15f, 0.15f, 0.85f, 0.85f, 0.05f)) return kClose;
        return Color::Clear();
    });
}

TexturePtr Box(std::string name, int w, int h, Color fill, Color border, int radius = 12, int borderWidth = 3) {
    return ProceduralTexture::RoundedBox(std::move(name), w, h, radius, fill, border, borderWidth);
}

}  // namespace

// The loops capture the index by value because the makers run after the loops have ended. A count
// of zero registers no icons of that kind.
void RegisterSkinSettingsSprites(SpriteLibrary& s, int clothCount, int ropeCount) {
    // Drawn the first time a panel shows them: a headless run never does.
    for (int i = 0; i < clothCount; ++i)
        s.RegisterMaker(fmt::format("BagPanel_cloth{}", i), [i] { return ClothIcon(i); });
    for (int i = 0; i < ropeCount; ++i) s.RegisterMaker(fmt::format("BagPanel_rope{}", i), [i] { return RopeIcon(i); });

    // Cells and tabs.
    s.RegisterMaker("BagPanel_selected", [] { return Box("BagPanel_selected", 96, 106, kCellFill, kGold, 14, 5); });
    // Has the same size and radius as the selected cell, so swapping the two changes only the
    // border's colour and width.
    s.RegisterMaker("BagPanel_noSelect",
                    [] { return Box("BagPanel_noSelect", 96, 106, kCellFill, kCellBorder, 14, 3); });
    // With a border width of 0 the border colour has no area to show in; it repeats the fill.
    s.RegisterMaker("BagPanel_selectBg", [] { return Box("BagPanel_selectBg", 80, 22, kGold, kGold, 10, 0); });
    s.RegisterMaker("BagPanel_default", [] { return Box("BagPanel_default", 80, 22, kTabOff, kTabOff, 10, 0); });
    s.RegisterMaker("BagPanel_signSelect",
                    [] { return Box("BagPanel_signSelect", 104, 42, kTabOn, Color::White(), 18, 2); });
    s.RegisterMaker("BagPanel_signNoSelect",
                    [] { return Box("BagPanel_signNoSelect", 104, 42, kTabOff, kCellBorder, 18, 2); });
    s.RegisterMaker("BagPanel_clothSelect", [] {
        return Paint("BagPanel_clothSelect", [](float u, float v) { return InShirt(u, v) ? kIconOn : Color::Clear(); });
    });
    s.RegisterMaker("BagPanel_clothNoSelect", [] {
        return Paint("BagPanel_clothNoSelect",
                     [](float u, float v) { return InShirt(u, v) ? kIconOff : Color::Clear(); });
    });
    // The tab's rope is one flat colour and slightly thinner than RopeIcon's, 0.08 against 0.09.
    s.RegisterMaker("BagPanel_ropeSelect", [] {
        return Paint("BagPanel_ropeSelect", [](float u, float v) {
            return NearLine(u, v, 0.15f, 0.85f, 0.85f, 0.15f, 0.08f) ? kIconOn : Color::Clear();
        });
    });
    s.RegisterMaker("BagPanel_ropeNoSelect", [] {
        return Paint("BagPanel_ropeNoSelect", [](float u, float v) {
            return NearLine(u, v, 0.15f, 0.85f, 0.85f, 0.15f, 0.08f) ? kIconOff : Color::Clear();
        });
    });
    s.RegisterMaker("BagPanel_lock", [] { return Lock("BagPanel_lock"); });
    s.RegisterMaker("BagPanel_equip", [] { return Check("BagPanel_equip"); });
    s.RegisterMaker("BagPanel_diamond", [] { return Diamond("BagPanel_diamond"); });

    // Panels, pop-up and tips.
    s.RegisterMaker("BagPanel_bg", [] { return Box("BagPanel_bg", 170, 296, kPanelFill, kPanelBorder, 18, 3); });
    s.RegisterMaker("BagPanel_popBg", [] { return Box("BagPanel_popBg", 130, 106, kPanelFill, kGold, 16, 3); });
    s.RegisterMaker("BagPanel_tipBg", [] {
        return Box("BagPanel_tipBg", 116, 38, Color{0, 0, 0, 0.8f}, Color::Clear(), 14, 0);
    });
    s.RegisterMaker("BagPanel_videoBtn",
                    [] { return Box("BagPanel_videoBtn", 104, 36, kVideo, Color::White(), 16, 2); });
    s.RegisterMaker("common_close", [] { return Cross("common_close"); });
    // A uniform colour has no detail to lose when stretched, so 4 by 4 pixels are enough.
    s.RegisterMaker("common_mask", [] { return Texture::CreateFilled("common_mask", 4, 4, Color::White()); });

    // Settings.
    s.RegisterMaker("setPanel_bg", [] { return Box("setPanel_bg", 150, 156, kPanelFill, kPanelBorder, 18, 3); });
    s.RegisterMaker("setPanel_open", [] { return Speaker("setPanel_open", true); });
    s.RegisterMaker("setPanel_close", [] { return Speaker("setPanel_close", false); });
    s.RegisterMaker("setPanel_musicOpen", [] { return Note("setPanel_musicOpen", true); });
    s.RegisterMaker("setPanel_musicClose", [] { return Note("setPanel_musicClose", false); });
    // A radius of 5 is half the height of 10, which rounds the ends fully. The fill below uses the
    // same size and radius, so it covers the back exactly.
    s.RegisterMaker("setPanel_sliderBg",
                    [] { return Box("setPanel_sliderBg", 70, 10, kSliderBack, kCellBorder, 5, 1); });
    s.RegisterMaker("setPanel_sliderFill",
                    [] { return Box("setPanel_sliderFill", 70, 10, kSliderFill, kSliderFill, 5, 0); });
    s.RegisterMaker("setPanel_sliderThumb",
                    [] { return ProceduralTexture::Disc("setPanel_sliderThumb", 32, Color::White()); });
}

}  // namespace vantrell
