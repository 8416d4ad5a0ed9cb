#pragma once
// Pictures made in code, for a look with no art files: gradients for skies and glows, stripes
// and panels for walls and ropes, noise for rock and magma, round dots for coins and particles,
// rounded boxes for buttons, and simple icons. Every maker is deterministic.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace vantrell {

class ProceduralTexture {
public:
    // Fills a picture from colorAt(u, v, x, y): u, v the pixel centre in 0..1 (x right, y down),
    // x, y the pixel itself. The picture is painted when it is first read (Texture::SetPainter),
    // so colorAt is kept by value and must hold copies of what it uses, not references.
    template <typename F>
    static TexturePtr FromFunction(std::string name, int w, int h, F&& colorAt) {
        w = std::max(w, 1);
        h = std::max(h, 1);
        auto t = Texture::Create(std::move(name), w, h);
        t->SetPainter([w, h, colorAt = std::forward<F>(colorAt)](std::vector<std::uint8_t>& px) {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    Color c = colorAt((float(x) + 0.5f) / float(w), (float(y) + 0.5f) / float(h), x, y);
                    std::size_t i = (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4;
                    px[i] = UnitToByte(c.r);
                    px[i + 1] = UnitToByte(c.g);
                    px[i + 2] = UnitToByte(c.b);
                    px[i + 3] = UnitToByte(c.a);
                }
        });
        return t;
    }
    // A hash of a lattice point, 0 to 1.
    static float Hash(int x, int y, std::uint32_t seed);
    // Smooth value noise on a lattice of `cells`, wrapping at the edges.
    static float ValueNoise(float u, float v, int cells, std::uint32_t seed);

    // From `top` in the first row to `bottom` in the last.
    static TexturePtr VerticalGradient(std::string name, int width, int height, Color top, Color bottom);
    // Bands across the height (along a rope, when its v runs along it), `count` of each colour.
    static TexturePtr Stripes(std::string name, int size, int count, Color a, Color b, bool diagonal = false);
    // Wall panels: a grid of `columns` x `rows` slabs in `face` with `seam` lines between them and
    // a little noise, so a face reads as built of parts.
    static TexturePtr Panels(std::string name, int size, int columns, int rows, Color face, Color seam,
                             std::uint32_t seed = 1);
    // Value noise between `dark` and `light`, `cells` blobs across; repeats seamlessly.
    static TexturePtr Noise(std::string name, int size, int cells, Color dark, Color light, std::uint32_t seed = 1);
    // A disc filling the picture, `softness` 0 (hard edge) to 1 (fading from the centre); the
    // rest is transparent.
    static TexturePtr Disc(std::string name, int size, Color color, float softness = 0.0f);
    // A ring of `thickness` (fraction of the radius) inside a transparent square.
    static TexturePtr Ring(std::string name, int size, Color color, float thickness = 0.2f);
    // A box with rounded corners of `radius` pixels and an optional border of another colour.
    static TexturePtr RoundedBox(std::string name, int width, int height, int radius, Color fill,
                                 Color border = Color::Clear(), int borderWidth = 0);
    // A heart shape.
    static TexturePtr Heart(std::string name, int size, Color color);
    // A five-pointed star.
    static TexturePtr Star(std::string name, int size, Color color);
};

}  // namespace vantrell
