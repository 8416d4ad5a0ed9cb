#include "scenes/UiSprites.h"

#include <cmath>
#include <string>

#include "engine/render/ProceduralTexture.h"
#include "engine/render/SpriteLibrary.h"
#include "scenes/ToolTable.h"
#include "scenes/UiShapes.h"

namespace vantrell {

namespace {

using namespace uishapes;

// One flat look for every screen: deep navy panels, raised buttons in a few bright colours,
// white icons. The skin and settings panels use the same navy, gold and diamond blue; the tools'
// badges take their colours from the tool table.
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kNavy{0.10f, 0.12f, 0.22f, 1};
constexpr Color kNavyLight{0.17f, 0.21f, 0.36f, 1};
constexpr Color kInkDark{0.06f, 0.07f, 0.13f, 1};
constexpr Color kOrange{1.0f, 0.60f, 0.16f, 1};
constexpr Color kBlue{0.26f, 0.56f, 0.98f, 1};
constexpr Color kPurple{0.63f, 0.42f, 0.96f, 1};
constexpr Color kGreen{0.27f, 0.78f, 0.43f, 1};
constexpr Color kRed{0.93f, 0.27f, 0.29f, 1};
constexpr Color kGold{1.0f, 0.80f, 0.25f, 1};
constexpr Color kGem{0.30f, 0.78f, 1.0f, 1};
constexpr Color kSteel{0.42f, 0.45f, 0.52f, 1};

// Pixel sizes. Each keeps its widget's proportions, so corners stay round.
constexpr int kIcon = 64;

// ---------------------------------------------------------------- icons, in unit space
// Each returns the distance to its shape in a unit square (y down, centre 0.5, 0.5).

// Polygons are made once, on first use.
float Play(V q) {
    static const Poly triangle{{0.33f, 0.2f}, {0.82f, 0.5f}, {0.33f, 0.8f}};
    return triangle(q) - 0.05f;
}

float Shirt(V q) {
    static const Poly body{{0.37f, 0.17f}, {0.15f, 0.27f}, {0.05f, 0.47f}, {0.2f, 0.54f},
                           {0.28f, 0.45f}, {0.28f, 0.86f}, {0.72f, 0.86f}, {0.72f, 0.45f},
                           {0.8f, 0.54f},  {0.95f, 0.47f}, {0.85f, 0.27f}, {0.63f, 0.17f}};
    return Cut(body(q) - 0.025f, Circle(q, {0.5f, 0.1f}, 0.14f));
}

// Eight teeth round a wheel with a hole: the angle is folded onto one tooth.
float Gear(V q) {
    V d = q - V{0.5f, 0.5f};
    float r = Length(d);
    float a = std::atan2(d.y, d.x);
    float step = kPi / 4;
    a -= std::round(a / step) * step;
    V f{r * std::cos(a), r * std::sin(a)};
    float wheel = Circle(q, {0.5f, 0.5f}, 0.29f);
    float tooth = Box(f, {0.36f, 0}, {0.09f, 0.075f}, 0.025f);
    return Cut(Union(wheel, tooth), Circle(q, {0.5f, 0.5f}, 0.12f));
}

float Gift(V q) {
    float box = Union(Box(q, {0.5f, 0.68f}, {0.29f, 0.2f}, 0.03f), Box(q, {0.5f, 0.41f}, {0.36f, 0.08f}, 0.03f));
    box = Cut(box, Box(q, {0.5f, 0.6f}, {0.045f, 0.4f}));    // the ribbon
    box = Cut(box, Box(q, {0.5f, 0.51f}, {0.45f, 0.022f}));  // between lid and box
    float bow = Union(Ring(q, {0.39f, 0.23f}, 0.08f, 0.032f), Ring(q, {0.61f, 0.23f}, 0.08f, 0.032f));
    return Union(box, bow);
}

float Home(V q) {
    static const Poly roof{{0.5f, 0.12f}, {0.92f, 0.5f}, {0.08f, 0.5f}};
    float d = Union(Union(roof(q) - 0.02f, Box(q, {0.5f, 0.66f}, {0.27f, 0.22f}, 0.03f)),
                    Box(q, {0.73f, 0.28f}, {0.055f, 0.12f}));
    return Cut(d, Box(q, {0.5f, 0.78f}, {0.08f, 0.13f}, 0.03f));
}

// A ring with a gap at the top right and an arrowhead turning clockwise into it.
float Restart(V q) {
    constexpr V c{0.5f, 0.53f};
    constexpr float r = 0.29f;
    // Directions of the gap's two ends (-83 and -17 degrees, y down) and of its middle.
    constexpr V d0{0.1205f, -0.9927f}, d1{0.9553f, -0.2955f}, dm{0.641f, -0.7675f};
    constexpr V tip = c + d0 * r, t{-d0.y, d0.x};
    static const Poly gap{c, c + d0 * 0.8f, c + dm * 0.9f, c + d1 * 0.8f};
    static const Poly head{tip + t * 0.17f, tip + d0 * 0.16f - t * 0.02f, tip - d0 * 0.16f - t * 0.02f};
    return Union(Cut(Ring(q, c, r, 0.075f), gap(q)), head(q));
}

float Share(V q) {
    V a{0.69f, 0.24f}, b{0.3f, 0.5f}, c{0.69f, 0.76f};
    float d = Union(Union(Circle(q, a, 0.11f), Circle(q, b, 0.11f)), Circle(q, c, 0.11f));
    return Union(d, Union(Segment(q, a, b, 0.035f), Segment(q, b, c, 0.035f)));
}

// A film camera with a play mark cut into it.
float Video(V q) {
    static const Poly lens{{0.66f, 0.5f}, {0.93f, 0.3f}, {0.93f, 0.7f}};
    static const Poly play{{0.33f, 0.38f}, {0.52f, 0.5f}, {0.33f, 0.62f}};
    return Cut(Union(Box(q, {0.4f, 0.5f}, {0.28f, 0.21f}, 0.06f), lens(q) - 0.02f), play(q) - 0.01f);
}

float DownArrow(V q) {
    static const Poly head{{0.2f, 0.5f}, {0.8f, 0.5f}, {0.5f, 0.86f}};
    return Union(Segment(q, {0.5f, 0.14f}, {0.5f, 0.56f}, 0.09f), head(q) - 0.03f);
}

float Cross(V q) {
    return Union(Segment(q, {0.31f, 0.31f}, {0.69f, 0.69f}, 0.075f),
                 Segment(q, {0.69f, 0.31f}, {0.31f, 0.69f}, 0.075f));
}

float Exclamation(V q) {
    return Union(Segment(q, {0.5f, 0.2f}, {0.5f, 0.55f}, 0.085f), Circle(q, {0.5f, 0.78f}, 0.09f));
}

// A four-pointed sparkle of radius r.
float Sparkle(V p, V c, float r) {
    static const Poly star{{0, -1}, {0.28f, -0.28f}, {1, 0},  {0.28f, 0.28f},
                           {0, 1},  {-0.28f, 0.28f}, {-1, 0}, {-0.28f, -0.28f}};
    if (std::fabs(p.x - c.x) > r * 1.2f || std::fabs(p.y - c.y) > r * 1.2f) return r;
    return star((p - c) * (1 / r)) * r;
}

// ---------------------------------------------------------------- painting helpers

// Lays an icon from unit space at `centre`, `size` across, over what is painted, with a darker
// copy a little lower beneath it.
template <typename G>
Canvas& IconOver(Canvas& canvas, G&& shape, V centre, float size, Color color, Color shadow = Color::Clear()) {
    // Every icon keeps within 0.48 of its middle, so its box leaves it a pixel to fade out in.
    V reach{size * 0.5f, size * 0.5f};
    int drop = std::max(1, int(std::lround(size * 0.05f * float(canvas.height()))));
    return canvas.Stamp(
        centre - reach, centre + reach, [&](V p) { return shape(Local(p, centre, size)) * size; }, color, shadow, drop);
}

// A raised button filling a picture `w` heights wide: a darker lip under a face that lightens
// towards the top.
void Raised(Brush& b, float w, Color base, float radius) {
    constexpr float margin = 0.03f, lip = 0.07f;
    float half = 0.5f - margin - lip * 0.5f;
    V face{w * 0.5f, margin + half}, size{w * 0.5f - margin, half};
    float d = Box(b.p, face, size, radius);
    // Inside the face nothing beneath it shows.
    if (d > -b.pixel) {
        b.Glow(Box(b.p, face + V{0, lip + 0.01f}, size, radius), 0.03f, Alpha(kInkDark, 0.35f));
        b.Fill(Box(b.p, face + V{0, lip}, size, radius), Shade(base, 0.72f));
    }
    float t = Clamp01((b.p.y - margin) / (2 * half));
    b.Fill(d, Color::Lerp(Tint(base, 0.22f), base, t));
    // A faint shine over the upper part of the face.
    b.Fill(Meet(d + 0.04f, b.p.y - (margin + half * 0.7f)), Alpha(kWhite, 0.12f));
}

// A badge: a disc with a lip and a white rim, filling a square picture.
void Badge(Brush& b, Color base) {
    V c{0.5f, 0.47f};
    b.Fill(Circle(b.p, c + V{0, 0.04f}, 0.44f), Shade(base, 0.65f));
    b.Fill(Circle(b.p, c, 0.44f), kWhite);
    float t = Clamp01(b.p.y);
    b.Fill(Circle(b.p, c, 0.39f), Color::Lerp(Tint(base, 0.2f), base, t));
}

// A board for a pop-up: a border, a fill darkening downward and a lighter band at the top.
void Board(Brush& b, float w, Color border, float band) {
    constexpr float edge = 0.022f, radius = 0.07f;
    V c{w * 0.5f, 0.5f}, half{w * 0.5f - 0.01f, 0.49f};
    b.Fill(Box(b.p, c, half, radius), border);
    float inner = Box(b.p, c, half - V{edge, edge}, radius - edge);
    b.Fill(inner, Color::Lerp(kNavyLight, kNavy, Clamp01(b.p.y * 1.4f)));
    if (band > 0) b.Fill(Meet(inner, b.p.y - band), Alpha(kWhite, 0.06f));
}

// A ribbon with notched tails folded behind it, filling a picture `width` x `height`.
TexturePtr Ribbon(std::string name, int width, int height, Color base) {
    constexpr float tail = 0.42f, x0 = 0.02f, x1 = x0 + tail, xf = x1 + 0.12f;
    float w = float(width) / float(height);
    Color back = Shade(base, 0.7f), fold = Shade(base, 0.5f);
    // The left tail; the right one is its mirror image.
    Poly tailBack{{x0, 0.3f}, {x1, 0.3f}, {x1, 0.88f}, {x0, 0.88f}, {x0 + 0.13f, 0.59f}};
    Poly tailFold{{xf, 0.74f}, {x1, 0.88f}, {x1, 0.74f}};
    V c{w * 0.5f, 0.44f}, half{w * 0.5f - tail + 0.02f, 0.3f};
    return Paint(
        std::move(name), width, height,
        [&](Brush& b) {
            if (b.p.x < xf + b.pixel) {
                b.Fill(tailBack(b.p), back);
                b.Fill(tailFold(b.p), fold);
            }
            float band = Box(b.p, c, half, 0.04f);
            b.Fill(band, Color::Lerp(Tint(base, 0.2f), base, Clamp01((b.p.y - 0.14f) / 0.6f)));
            b.Fill(std::fabs(band + 0.06f) - 0.012f, Alpha(kWhite, 0.55f));
        },
        true, xf + 2.0f / float(height));
}

// A picture of one colour, tinted by its widget.
TexturePtr Flat(std::string name) {
    return Texture::CreateFilled(std::move(name), 4, 4, kWhite);
}

// ---------------------------------------------------------------- the pictures

TexturePtr ButtonWithIcon(std::string name, int w, int h, Color base, float (*shape)(V), float iconSize,
                          float iconAt = -1) {
    float aspect = float(w) / float(h);
    Canvas canvas(w, h);
    // Past the rounded corners the face changes only downward.
    canvas.Paint([=](Brush& b) { Raised(b, aspect, base, 0.2f); }, true, 0.03f + 0.2f + 2.0f / float(h));
    IconOver(canvas, shape, {iconAt < 0 ? aspect * 0.5f : iconAt, 0.44f}, iconSize, kWhite, Shade(base, 0.6f));
    return canvas.Make(std::move(name));
}

// A tool's badge, as its entry in the tool table describes it.
TexturePtr ToolBadge(const tools::Tool& tool) {
    Canvas canvas(kIcon, kIcon);
    canvas.Paint([base = tool.badgeColor](Brush& b) { Badge(b, base); }, true);
    IconOver(canvas, tool.icon, {0.5f, 0.47f}, 0.5f, kWhite);
    if (tool.spark)
        canvas.PaintOver({0.55f, 0.12f}, {0.77f, 0.34f}, [](Brush& b) {
            b.Fill(Sparkle(b.p, {0.66f, 0.23f}, 0.09f), kGold);
        });
    return canvas.Make(std::string(tool.badge));
}

TexturePtr RoundIcon(std::string name, Color base, float (*shape)(V)) {
    Canvas canvas(kIcon, kIcon);
    V c{0.5f, 0.5f};
    canvas.Paint(
        [=](Brush& b) {
            b.Fill(Circle(b.p, c, 0.47f), kWhite);
            b.Fill(Circle(b.p, c, 0.4f), base);
        },
        true);
    IconOver(canvas, shape, c, 0.62f, kWhite);
    return canvas.Make(std::move(name));
}

TexturePtr Diamond(std::string name) {
    return Paint(std::move(name), kIcon, kIcon, [](Brush& b) {
        V p = b.p;
        static const Poly outline{{0.1f, 0.36f}, {0.28f, 0.16f}, {0.72f, 0.16f}, {0.9f, 0.36f}, {0.5f, 0.88f}};
        float gem = outline(p);
        if (gem > b.pixel) return;
        Color light = Tint(kGem, 0.55f), dark = Shade(kGem, 0.72f);
        Color c;
        if (p.y < 0.36f) {
            // The crown: a bright table between two side facets.
            c = p.x < 0.36f + (p.y - 0.16f) * -0.4f  ? Tint(kGem, 0.3f)
                : p.x > 0.64f + (p.y - 0.16f) * 0.4f ? kGem
                                                     : light;
        } else {
            // The pavilion: two lines from the crown's corners to the point.
            float l = (p.x - 0.36f) - (0.5f - 0.36f) * (p.y - 0.36f) / 0.52f;
            float r = (p.x - 0.64f) + (0.64f - 0.5f) * (p.y - 0.36f) / 0.52f;
            c = l < 0 ? dark : r > 0 ? Shade(kGem, 0.85f) : kGem;
        }
        b.Fill(gem, c);
        b.Fill(std::fabs(p.y - 0.36f) - 0.008f, Alpha(kWhite, 0.35f * b.Cover(gem)));
        b.Fill(Sparkle(p, {0.7f, 0.27f}, 0.11f), kWhite);
    });
}

// The record: a chequered flag on a gold pole.
TexturePtr RecordFlag(std::string name) {
    return Paint(std::move(name), kIcon, kIcon, [](Brush& b) {
        V p = b.p;
        b.Fill(Segment(p, {0.2f, 0.1f}, {0.2f, 0.92f}, 0.04f), kGold);
        float x0 = 0.24f, x1 = 0.88f;
        float wave = 0.04f * std::sin((p.x - x0) * 9.0f);
        float top = 0.12f + wave, bottom = top + 0.4f;
        float flag = std::max(std::max(x0 - p.x, p.x - x1), std::max(top - p.y, p.y - bottom));
        b.Fill(flag, kWhite);
        int cx = int(std::floor((p.x - x0) / ((x1 - x0) / 4))), cy = int(std::floor((p.y - top) / 0.1334f));
        if ((cx + cy) % 2 != 0) b.Fill(flag + 0.03f, kInkDark);
    });
}

TexturePtr HeartIcon(std::string name) {
    Canvas canvas(kIcon, kIcon);
    canvas.Paint(
        [](Brush& b) {
            float h = Heart(b.p, {0.5f, 0.9f}, 0.68f);
            b.Fill(h, Shade(kRed, 0.7f));
            b.Fill(h + 0.045f, kRed);
        },
        true);
    canvas.PaintOver({0.24f, 0.25f}, {0.42f, 0.43f}, [](Brush& b) {
        b.Fill(Circle(b.p, {0.33f, 0.34f}, 0.07f), Alpha(kWhite, 0.75f));
    });
    return canvas.Make(std::move(name));
}

// The emblem: a badge with a tower's edge, a rope from the top and a small figure kicking off
// the wall, laid on `canvas` as a unit badge at `origin`, `scale` across.
void Emblem(Canvas& canvas, V origin, float scale) {
    // Each part is stamped in the badge's own unit space, inside the box that holds it.
    auto stamp = [&](V lo, V hi, auto shape, Color color) {
        auto inUnits = [&](V p) { return shape((p - origin) * (1 / scale)) * scale; };
        canvas.Stamp(origin + lo * scale, origin + hi * scale, inUnits, color);
    };
    auto badge = [](V p) { return Box(p, {0.5f, 0.5f}, {0.44f, 0.44f}, 0.18f); };
    auto lip = [](V p) { return Box(p, {0.5f, 0.53f}, {0.44f, 0.44f}, 0.18f); };
    auto lowerHalf = [&](V p) { return Meet(badge(p), 0.5f - p.y); };
    // The tower fills the right of the badge, with two columns of five windows.
    auto tower = [&](V p) { return Meet(badge(p) + 0.05f, 0.58f - p.x); };
    auto windows = [&](V p) {
        V nearest{0.67f + 0.14f * std::clamp(std::round((p.x - 0.67f) / 0.14f), 0.0f, 1.0f),
                  0.18f + 0.15f * std::clamp(std::round((p.y - 0.18f) / 0.15f), 0.0f, 4.0f)};
        return Meet(Box(p, nearest, {0.04f, 0.04f}), tower(p) + 0.03f);
    };
    auto rope = [](V p) { return Segment(p, {0.44f, 0.02f}, {0.44f, 0.5f}, 0.012f); };
    auto figure = [](V p) {
        float d = Union(Circle(p, {0.44f, 0.52f}, 0.055f), Segment(p, {0.44f, 0.6f}, {0.44f, 0.72f}, 0.045f));
        d = Union(d, Segment(p, {0.44f, 0.72f}, {0.55f, 0.8f}, 0.03f));
        d = Union(d, Segment(p, {0.44f, 0.72f}, {0.5f, 0.86f}, 0.03f));
        return Union(d, Segment(p, {0.44f, 0.62f}, {0.44f, 0.5f}, 0.025f));
    };
    // Speed streaks beside the figure.
    auto streaks = [](V p) {
        float d = 1;
        for (float y : {0.58f, 0.7f, 0.82f}) d = Union(d, Segment(p, {0.2f, y}, {0.32f, y - 0.03f}, 0.012f));
        return d;
    };
    stamp({0.04f, 0.07f}, {0.96f, 0.99f}, lip, Shade(kOrange, 0.7f));
    stamp({0.04f, 0.04f}, {0.96f, 0.5f}, badge, Tint(kOrange, 0.14f));
    stamp({0.04f, 0.5f}, {0.96f, 0.96f}, lowerHalf, kOrange);
    stamp({0.57f, 0.08f}, {0.92f, 0.92f}, tower, kNavy);
    stamp({0.62f, 0.13f}, {0.88f, 0.88f}, windows, kNavyLight);
    stamp({0.42f, 0.0f}, {0.46f, 0.52f}, rope, kWhite);
    stamp({0.37f, 0.45f}, {0.6f, 0.9f}, figure, kWhite);
    stamp({0.18f, 0.53f}, {0.34f, 0.84f}, streaks, Alpha(kWhite, 0.7f));
}

// The emblem on two posts, standing on the roof in the menu view.
TexturePtr RoofSign(std::string name) {
    Canvas canvas(80, 100);
    canvas.Paint([](Brush& b) {
        for (float x : {0.22f, 0.58f}) b.Fill(Box(b.p, {x, 0.85f}, {0.025f, 0.15f}), kSteel);
    });
    Emblem(canvas, {0, 0}, 0.8f);
    return canvas.Make(std::move(name));
}

// A finger pressing, with the rings of the press above it.
TexturePtr PressingHand(std::string name) {
    return Paint(std::move(name), 64, 88, [](Brush& b) {
        V p = b.p;
        if (p.y < 0.3f) {
            V touch{0.36f, 0.15f};
            b.Fill(Ring(p, touch, 0.075f, 0.012f), Alpha(kWhite, 0.9f));
            b.Fill(Ring(p, touch, 0.13f, 0.009f), Alpha(kWhite, 0.5f));
        }
        if (p.y < 0.13f) return;
        float hand = Segment(p, {0.36f, 0.22f}, {0.36f, 0.52f}, 0.062f);
        hand = Union(hand, Box(p, {0.45f, 0.62f}, {0.16f, 0.13f}, 0.07f));
        hand = Union(hand, Segment(p, {0.22f, 0.64f}, {0.3f, 0.54f}, 0.05f));
        float sleeve = Box(p, {0.44f, 0.88f}, {0.14f, 0.09f}, 0.03f);
        b.Fill(Union(hand, sleeve) - 0.02f, kInkDark);
        b.Fill(hand, kWhite);
        b.Fill(sleeve, kBlue);
        // Folded fingers.
        if (p.y > 0.5f && p.y < 0.6f)
            for (float x : {0.44f, 0.54f}) b.Fill(Segment(p, {x, 0.52f}, {x, 0.58f}, 0.006f), Alpha(kSteel, 0.8f));
    });
}

TexturePtr Pill(std::string name, int w, int h, Color fill, Color border, float borderWidth) {
    float aspect = float(w) / float(h);
    return Paint(
        std::move(name), w, h,
        [=](Brush& b) {
            V c{aspect * 0.5f, 0.5f}, half{aspect * 0.5f - 0.02f, 0.48f};
            float d = Box(b.p, c, half, 0.48f);
            // The border is a ring, so a see-through fill does not show it through.
            if (borderWidth > 0) b.Fill(Cut(d, d + borderWidth), border);
            b.Fill(d + borderWidth, fill);
        },
        true, 0.5f + 2.0f / float(h));
}

TexturePtr BarFill(std::string name) {
    return Paint(
        std::move(name), 120, 18,
        [](Brush& b) {
            constexpr float aspect = 120.0f / 18;
            float d = Box(b.p, {aspect * 0.5f, 0.5f}, {aspect * 0.5f - 0.06f, 0.44f}, 0.44f);
            b.Fill(d, Color::Lerp(kWhite, Shade(kWhite, 0.78f), b.p.y));
            b.Fill(Meet(d + 0.12f, b.p.y - 0.38f), Alpha(kWhite, 0.5f));
        },
        true, 0.5f + 2.0f / 18);
}

// Soft light, thickest in the middle: the haze over the deep.
TexturePtr Haze(std::string name) {
    return Paint(
        std::move(name), 64, 32,
        [](Brush& b) {
            float dx = (b.p.x - 1) / 0.98f, dy = (b.p.y - 0.5f) / 0.49f;
            float k = Clamp01(1 - std::sqrt(dx * dx + dy * dy));
            b.out = Alpha(kWhite, k * k * (3 - 2 * k));
        },
        true);
}

TexturePtr GiftBoard(std::string name) {
    // 440 x 520 on the canvas; the diamond sits in the light at a third of the height.
    constexpr int w = 96, h = 114;
    float aspect = float(w) / float(h);
    return Paint(
        std::move(name), w, h,
        [=](Brush& b) {
            Board(b, aspect, kGold, 0);
            V c{aspect * 0.5f, 0.35f};
            V d = b.p - c;
            float r = Length(d);
            if (r < 0.36f && Box(b.p, {aspect * 0.5f, 0.5f}, {aspect * 0.5f - 0.04f, 0.46f}, 0.05f) < 0) {
                // Rays turning round the prize, fading outward; the same on both sides.
                float rays = std::cos(std::atan2(d.y, d.x) * 8.0f);
                float fade = Clamp01(1 - r / 0.36f);
                b.Over(Alpha(kGold, 0.22f * fade), Clamp01(rays * 3 + 0.5f));
                b.Glow(r - 0.04f, 0.2f, Alpha(kGold, 0.25f));
            }
        },
        true);
}

TexturePtr DepthIcon(std::string name) {
    Canvas canvas(kIcon, kIcon);
    return IconOver(canvas, DownArrow, {0.5f, 0.5f}, 0.9f, kWhite, Alpha(kInkDark, 0.6f)).Make(std::move(name));
}

TexturePtr Logo(std::string name) {
    Canvas canvas(128, 128);
    Emblem(canvas, {0, 0}, 1);
    return canvas.Make(std::move(name));
}

// Every picture by its sprite name, with the maker that draws it.
struct Picture {
    std::string_view name;
    TexturePtr (*make)(std::string name);
};

constexpr Picture kPictures[] = {
    // Main menu.
    {"btn_start", [](std::string n) { return ButtonWithIcon(std::move(n), 216, 72, kOrange, Play, 0.5f, 0.5f); }},
    {"btn_skin", [](std::string n) { return ButtonWithIcon(std::move(n), 84, 84, kPurple, Shirt, 0.62f); }},
    {"btn_set", [](std::string n) { return ButtonWithIcon(std::move(n), 84, 84, kBlue, Gear, 0.62f); }},
    {"btn_gift", [](std::string n) { return ButtonWithIcon(std::move(n), 84, 84, kGreen, Gift, 0.62f); }},
    {"btn_video", [](std::string n) { return ButtonWithIcon(std::move(n), 168, 60, kOrange, Video, 0.6f, 0.5f); }},
    {"btn_close", [](std::string n) { return RoundIcon(std::move(n), kRed, Cross); }},
    {"tanhao", [](std::string n) { return RoundIcon(std::move(n), kRed, Exclamation); }},
    {"title", [](std::string n) { return Ribbon(std::move(n), 240, 80, kOrange); }},
    {"counter_bg",
     [](std::string n) { return Pill(std::move(n), 130, 28, Alpha(kInkDark, 0.55f), Alpha(kWhite, 0.2f), 0.05f); }},
    {"pop_gift", GiftBoard},
    {"tip_bg",
     [](std::string n) { return Pill(std::move(n), 148, 40, Alpha(kInkDark, 0.85f), Alpha(kWhite, 0.25f), 0.04f); }},
    {"icon_diamond", Diamond},
    {"icon_best", RecordFlag},
    // Splash.
    {"splash_bg",
     [](std::string n) { return ProceduralTexture::VerticalGradient(std::move(n), 4, 128, kNavyLight, kInkDark); }},
    {"logo", Logo},
    // HUD.
    {"hud_score_bg",
     [](std::string n) { return Pill(std::move(n), 170, 45, Alpha(kInkDark, 0.5f), Alpha(kWhite, 0.2f), 0.04f); }},
    {"icon_depth", DepthIcon},
    {tools::Find("Life")->badge, HeartIcon},
    {"bar_back",
     [](std::string n) { return Pill(std::move(n), 120, 18, Alpha(kInkDark, 0.6f), Alpha(kWhite, 0.35f), 0.1f); }},
    {"bar_fill", BarFill},
    {"guide_hand", PressingHand},
    {"guide_hold", [](std::string n) { return Pill(std::move(n), 184, 56, Alpha(kInkDark, 0.8f), kOrange, 0.05f); }},
    {"btn_dev", [](std::string n) { return ProceduralTexture::RoundedBox(std::move(n), 96, 28, 8, kWhite); }},
    // The tools' badges, on the HUD and on their pickups, come from the tool table; the heart's
    // is its HUD icon above.
    // Game over.
    {"over_board",
     [](std::string n) {
         return Paint(
             std::move(n), 112, 92, [](Brush& b) { Board(b, 112.0f / 92, kBlue, 0.42f); }, true, 0.1f);
     }},
    {"new_best", [](std::string n) { return Ribbon(std::move(n), 128, 48, kRed); }},
    {"btn_restart", [](std::string n) { return ButtonWithIcon(std::move(n), 204, 72, kOrange, Restart, 0.62f); }},
    {"btn_home", [](std::string n) { return ButtonWithIcon(std::move(n), 98, 84, kBlue, Home, 0.56f); }},
    {"btn_share", [](std::string n) { return ButtonWithIcon(std::move(n), 98, 84, kGreen, Share, 0.56f); }},
    // Shades and covers take their colour from their widgets.
    {"pop_shade", Flat},
    {"over_shade", Flat},
    {"load_cover", Flat},
    {"guide_blocker", Flat},
    // The run's world.
    {"mask", Flat},
    {"roof_sign", RoofSign},
    {"haze", Haze},
};

}  // namespace

void RegisterUiSprites(SpriteLibrary& s) {
    for (const Picture& p : kPictures) s.RegisterMaker(std::string(p.name), [p] { return p.make(std::string(p.name)); });
    // A badge with no icon is one of the pictures above.
    for (const tools::Tool& t : tools::kTools)
        if (t.icon) s.RegisterMaker(std::string(t.badge), [&t] { return ToolBadge(t); });
}

void EnsureUiSprites(SpriteLibrary& s) {
    if (!s.Contains(kPictures[0].name)) RegisterUiSprites(s);
}

}  // namespace vantrell
