#pragma once
// An image a material samples. Scenes make textures in code (procedural RGBA pixels) or name one
// the backend resolves; either way it is shared between materials through a shared_ptr.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace vantrell {

class Texture {
public:
    enum class WrapMode { Repeat, Clamp };
    enum class FilterMode { Point, Bilinear };

    Texture(std::string name, int width, int height);
    static std::shared_ptr<Texture> Create(std::string name, int width, int height);
    // A texture whose every pixel is `fill`.
    static std::shared_ptr<Texture> CreateFilled(std::string name, int width, int height, Color fill);

    std::string name;
    // The rope texture scrolls through its offset, so it must repeat; repeating is the default.
    WrapMode wrapMode = WrapMode::Repeat;
    FilterMode filterMode = FilterMode::Bilinear;

    int width() const { return width_; }
    int height() const { return height_; }
    bool hasPixels() const { return painter_ || !pixels_.empty(); }
    // Rows from the top, 4 bytes (R, G, B, A) a pixel; empty when the texture has no pixels.
    const std::vector<std::uint8_t>& pixels() const {
        if (painter_) Paint();
        return pixels_;
    }
    // Takes width × height × 4 bytes; any other size is refused with an error line.
    bool SetPixels(std::vector<std::uint8_t> rgba);
    // Gives the pixels by `paint`, which fills width × height × 4 bytes, called the first time
    // anything reads them: a picture made in code costs nothing until it is drawn, and a run
    // without a window never draws. The texture reads as if the pixels were set now.
    using Painter = std::function<void(std::vector<std::uint8_t>& rgba)>;
    void SetPainter(Painter paint);
    // Allocates the pixels (transparent black) when there are none yet. Out of range is ignored.
    void SetPixel(int x, int y, Color c);
    // Clear outside the texture or when it has no pixels.
    Color GetPixel(int x, int y) const;
    void Fill(Color c);
    // Gives the texture a new size and hands its pixels out to be written in place (rows from
    // the top, width x height x 4 bytes, every one to be written): the storage is kept when it is
    // large enough, so a picture drawn anew every frame allocates nothing.
    std::vector<std::uint8_t>& Repaint(int width, int height);
    // Grows on every pixel change, so a backend knows when to upload again.
    std::uint64_t revision() const { return revision_; }

private:
    void EnsurePixels();
    void Paint() const;
    int width_;
    int height_;
    mutable std::vector<std::uint8_t> pixels_;
    // The pixels still to be painted, if any (see SetPainter).
    mutable Painter painter_;
    std::uint64_t revision_ = 0;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace vantrell
