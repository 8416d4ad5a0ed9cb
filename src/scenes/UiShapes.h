#pragma once
// Flat vector shapes for pictures made in code: signed distances (negative inside) to circles,
// rounded boxes, strokes and polygons, and a brush that lays colours over each other with
// edges smoothed over one pixel. Coordinates are picture heights: y runs down from 0 at the
// top to 1 at the bottom, x from 0 to width / height, so shapes keep their proportions in a
// picture of any aspect.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace vantrell::uishapes {

using V = Vector2;

inline float Dot(V a, V b) { return a.x * b.x + a.y * b.y; }
inline float Length(V a) { return std::sqrt(Dot(a, a)); }

inline float Circle(V p, V c, float r) { return Length(p - c) - r; }
// A box of half extents `half` whose corners are rounded by `r`.
inline float Box(V p, V c, V half, float r = 0) {
    float qx = std::fabs(p.x - c.x) - half.x + r, qy = std::fabs(p.y - c.y) - half.y + r;
    float out = Length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
    return out + std::min(std::max(qx, qy), 0.0f) - r;
}
// A stroke of half width `r` from a to b with round ends.
inline float Segment(V p, V a, V b, float r) {
    V pa = p - a, ba = b - a;
    float h = Clamp01(Dot(pa, ba) / Dot(ba, ba));
    return Length(pa - ba * h) - r;
}
inline float Ring(V p, V c, float r, float halfWidth) { return std::fabs(Circle(p, c, r)) - halfWidth; }
// Any simple polygon of up to 12 corners, given in order; its edges are worked out once, so a
// polygon made before the pixel loop costs little per pixel.
class Poly {
public:
    Poly(std::initializer_list<V> corners) : n_(std::min(corners.size(), corners_.size())) {
        std::copy_n(corners.begin(), n_, corners_.begin());
        for (std::size_t i = 0, j = n_ - 1; i < n_; j = i++) {
            edges_[i] = corners_[j] - corners_[i];
            inv_[i] = 1 / Dot(edges_[i], edges_[i]);
        }
    }
    float operator()(V p) const {
        float d = Dot(p - corners_[0], p - corners_[0]);
        bool inside = false;
        for (std::size_t i = 0, j = n_ - 1; i < n_; j = i++) {
            V e = edges_[i], w = p - corners_[i];
            V b = w - e * Clamp01(Dot(w, e) * inv_[i]);
            d = std::min(d, Dot(b, b));
            bool c1 = p.y >= corners_[i].y, c2 = p.y < corners_[j].y, c3 = e.x * w.y > e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) inside = !inside;
        }
        return inside ? -std::sqrt(d) : std::sqrt(d);
    }

private:
    std::array<V, 12> corners_{};
    std::array<V, 12> edges_{};
    std::array<float, 12> inv_{};
    std::size_t n_;
};
inline float Polygon(V p, std::initializer_list<V> corners) { return Poly(corners)(p); }
// A heart whose point is at `tip`, `size` tall.
inline float Heart(V p, V tip, float size) {
    V q{std::fabs(p.x - tip.x) / size, (tip.y - p.y) / size};
    if (q.x + q.y > 1) return (Length(q - V{0.25f, 0.75f}) - std::sqrt(2.0f) / 4) * size;
    V m = q - V{0.5f, 0.5f} * std::max(q.x + q.y, 0.0f);
    float d = std::sqrt(std::min(Dot(q - V{0, 1}, q - V{0, 1}), Dot(m, m)));
    return (q.x > q.y ? d : -d) * size;
}
inline float Union(float a, float b) { return std::min(a, b); }
inline float Cut(float a, float b) { return std::max(a, -b); }
inline float Meet(float a, float b) { return std::max(a, b); }

// `p` seen from a frame centred on `c` and scaled by `scale`, turned by `radians`: draw a
// shape in unit space (centre 0.5, 0.5) at any place and size.
inline V Local(V p, V c, float scale) { return (p - c) * (1 / scale) + V{0.5f, 0.5f}; }
inline V Local(V p, V c, float scale, float radians) {
    V d = (p - c) * (1 / scale);
    float cs = std::cos(radians), sn = std::sin(radians);
    return V{d.x * cs + d.y * sn + 0.5f, -d.x * sn + d.y * cs + 0.5f};
}

inline Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
inline Color Tint(Color c, float towardsWhite) { return Color::Lerp(c, Color::White(), towardsWhite); }
inline Color Alpha(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }

// One pixel being painted: shapes are laid over it in order, each covering it in part.
struct Brush {
    V p;
    float pixel;  // one pixel in picture heights
    Color out = Color::Clear();

    float Cover(float d) const { return Clamp01(0.5f - d / pixel); }
    // Whether the pixel lies outside the box from `lo` to `hi`, so a shape inside it can be
    // left out.
    bool Outside(V lo, V hi) const {
        return p.x < lo.x - pixel || p.y < lo.y - pixel || p.x > hi.x + pixel || p.y > hi.y + pixel;
    }
    // `c` over what is there, where `d` says the shape is.
    void Fill(float d, Color c) {
        if (d < -0.5f * pixel) Over(c, 1);
        else if (d < 0.5f * pixel) Over(c, 0.5f - d / pixel);
    }
    // A soft shape fading over `soft` picture heights outside its edge (glows, shadows).
    void Glow(float d, float soft, Color c) {
        if (d < soft) Over(c, Clamp01(1 - d / soft));
    }
    void Over(Color c, float cover) {
        float a = c.a * cover;
        if (a <= 0) return;
        if (a >= 1) {
            out = c;
        } else if (out.a >= 1) {
            out = {Lerp(out.r, c.r, a), Lerp(out.g, c.g, a), Lerp(out.b, c.b, a), 1};
        } else {
            float k = out.a * (1 - a), na = a + k;
            out = {(c.r * a + out.r * k) / na, (c.g * a + out.g * k) / na, (c.b * a + out.b * k) / na, na};
        }
    }
};

// The pixels of a picture being made, rows from the top, kept as fractions until the picture
// is made so that shapes laid over each other lose nothing between them.
class Canvas {
public:
    Canvas(int width, int height)
        : width_(width), height_(height), unit_(1.0f / float(height)),
          px_(std::size_t(width) * std::size_t(height) * 4, 0.0f) {}

    int height() const { return height_; }

    // `draw(Brush&)` at every pixel centre. A picture the same on both sides of its middle is
    // painted on the left and copied to the right; when it is also the same all along its
    // rows from `sameFrom` (picture heights) to the middle, as the inside of a wide button
    // is, each row there is painted once.
    template <typename F>
    Canvas& Paint(F&& draw, bool mirrored = false, float sameFrom = 1e9f) {
        int columns = mirrored ? (width_ + 1) / 2 : width_;
        int same = columns;
        if (mirrored && sameFrom < float(columns) * unit_) same = std::max(int(std::ceil(sameFrom / unit_)), 0);
        for (int y = 0; y < height_; ++y) {
            Color held = Color::Clear();
            for (int x = 0; x < columns; ++x) {
                if (x <= same) {
                    Brush b{At(x, y), unit_, Get(x, y)};
                    draw(b);
                    held = b.out;
                }
                Set(x, y, held);
                if (mirrored) Set(width_ - 1 - x, y, held);
            }
        }
        return *this;
    }
    // `draw` over what is painted, only at the pixels inside the box from `lo` to `hi`
    // (picture heights): a detail on a picture painted before it.
    template <typename F>
    Canvas& PaintOver(V lo, V hi, F&& draw) {
        int x0, x1, y0, y1;
        Span(lo, hi, x0, x1, y0, y1);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Brush b{At(x, y), unit_, Get(x, y)};
                draw(b);
                Set(x, y, b.out);
            }
        return *this;
    }
    // Lays a shape given by its distance over what is painted, inside the box from `lo` to
    // `hi` that holds it, with a copy of it `drop` pixels lower in `shadow` beneath: the
    // distance is worked out once a pixel for both.
    template <typename D>
    Canvas& Stamp(V lo, V hi, D&& distance, Color color, Color shadow = Color::Clear(), int drop = 0) {
        int x0, x1, y0, y1;
        Span(lo, hi, x0, x1, y0, y1);
        if (x1 <= x0 || y1 <= y0) return *this;
        if (shadow.a <= 0) drop = 0;
        std::size_t span = std::size_t(x1 - x0);
        std::vector<float> field(span * std::size_t(y1 - y0));
        auto at = [&](int x, int y) -> float& { return field[std::size_t(y - y0) * span + std::size_t(x - x0)]; };
        // A distance never changes faster than the way travelled, so a block whose middle lies
        // farther from the edge than its corners do is all inside or all outside and needs no
        // distances of its own; others are split in four, down to single pixels.
        auto block = [&](auto& self, int bx, int by, int size) -> void {
            if (bx >= x1 || by >= y1) return;
            if (size == 1) {
                at(bx, by) = distance(At(bx, by));
                return;
            }
            float mid = distance(V{(float(bx) + float(size) * 0.5f) * unit_, (float(by) + float(size) * 0.5f) * unit_});
            if (std::fabs(mid) > (float(size) * 0.7072f + 0.6f) * unit_) {
                for (int y = by, ey = std::min(by + size, y1); y < ey; ++y)
                    for (int x = bx, ex = std::min(bx + size, x1); x < ex; ++x) at(x, y) = mid > 0 ? 1.0f : -1.0f;
                return;
            }
            int h = size / 2;
            self(self, bx, by, h);
            self(self, bx + h, by, h);
            self(self, bx, by + h, h);
            self(self, bx + h, by + h, h);
        };
        constexpr int kBlock = 8;
        for (int by = y0; by < y1; by += kBlock)
            for (int bx = x0; bx < x1; bx += kBlock) block(block, bx, by, kBlock);
        constexpr float kFar = 1e9f;
        for (int y = y0, yEnd = std::min(y1 + drop, height_); y < yEnd; ++y)
            for (int x = x0; x < x1; ++x) {
                float under = drop > 0 && y - drop >= y0 && y - drop < y1 ? at(x, y - drop) : kFar;
                float over = y < y1 ? at(x, y) : kFar;
                if (std::min(under, over) >= 0.5f * unit_) continue;  // neither reaches this pixel
                if (over <= -0.5f * unit_ && color.a >= 1) {
                    Set(x, y, color);
                    continue;
                }
                Brush b{At(x, y), unit_, Get(x, y)};
                b.Fill(under, shadow);
                b.Fill(over, color);
                Set(x, y, b.out);
            }
        return *this;
    }
    TexturePtr Make(std::string name) const {
        auto t = Texture::Create(std::move(name), width_, height_);
        std::vector<std::uint8_t> bytes(px_.size());
        // One flat run without branches, which the compiler turns several channels at a time.
        const float* from = px_.data();
        std::uint8_t* to = bytes.data();
        for (std::size_t i = 0, n = px_.size(); i < n; ++i) {
            float v = from[i] < 0.0f ? 0.0f : (from[i] > 1.0f ? 1.0f : from[i]);
            to[i] = std::uint8_t(int(v * 255.0f + 0.5f));
        }
        t->SetPixels(std::move(bytes));
        t->wrapMode = Texture::WrapMode::Clamp;
        return t;
    }

private:
    V At(int x, int y) const { return {(float(x) + 0.5f) * unit_, (float(y) + 0.5f) * unit_}; }
    std::size_t Index(int x, int y) const { return (std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4; }
    Color Get(int x, int y) const {
        const float* f = &px_[Index(x, y)];
        return {f[0], f[1], f[2], f[3]};
    }
    void Set(int x, int y, Color c) {
        float* f = &px_[Index(x, y)];
        f[0] = c.r;
        f[1] = c.g;
        f[2] = c.b;
        f[3] = c.a;
    }
    // The pixel columns and rows of the box from `lo` to `hi`, within the picture.
    void Span(V lo, V hi, int& x0, int& x1, int& y0, int& y1) const {
        x0 = std::max(int(lo.x / unit_), 0);
        x1 = std::min(int(std::ceil(hi.x / unit_)), width_);
        y0 = std::max(int(lo.y / unit_), 0);
        y1 = std::min(int(std::ceil(hi.y / unit_)), height_);
    }

    int width_, height_;
    float unit_;
    std::vector<float> px_;  // R, G, B, A from 0 to 1
};

// A picture of `width` x `height` pixels painted by `draw(Brush&)` (see Canvas::Paint).
template <typename F>
TexturePtr Paint(std::string name, int width, int height, F&& draw, bool mirrored = false, float sameFrom = 1e9f) {
    return Canvas(width, height).Paint(std::forward<F>(draw), mirrored, sameFrom).Make(std::move(name));
}

}  // namespace vantrell::uishapes
