/*
 * Holds RGBA bytes in one vector, set directly or left to a painter that runs on the first read.
 * Writers that replace all the pixels drop a waiting painter, while SetPixel runs it first so the
 * pixels around its own are right. The late painting leaves the revision alone, because SetPainter
 * has already raised it.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace vantrell {

// Negative sizes become 0, since casting them to std::size_t for the byte count would give a huge
// number.
Texture::Texture(std::string name_, int width, int height)
    : name(std::move(name_)), width_(std::max(width, 0)), height_(std::max(height, 0)) {}

std::shared_ptr<Texture> Texture::Create(std::string name, int width, int height) {
    return std::make_shared<Texture>(std::move(name), width, height);
}

std::shared_ptr<Texture> Texture::CreateFilled(std::string name, int width, int height, Color fill) {
    auto t = Create(std::move(name), width, height);
    t->Fill(fill);
    return t;
}

bool Texture::SetPixels(std::vector<std::uint8_t> rgba) {
    // Widened before multiplying, so the product is not limited to int; 2x3 pixels want 24 bytes.
    std::size_t want = std::size_t(width_) * std::size_t(height_) * 4;
    if (rgba.size() != want) {
        Log::Errorf("Texture \"{}\": {} bytes given for {}x{} pixels", name, rgba.size(), width_, height_);
        return false;
    }
    // Dropped only after the size check, so a refused call leaves a waiting painter in place.
    painter_ = nullptr;
    pixels_ = std::move(rgba);
    ++revision_;
    return true;
}

void Texture::SetPainter(Painter paint) {
    if (!paint) return;
    painter_ = std::move(paint);
    // The room is taken now, with the scene, so the first draw in a window (a frame like any
    // other) paints without allocating.
    pixels_.clear();
    pixels_.reserve(std::size_t(width_) * std::size_t(height_) * 4);
    ++revision_;
}

void Texture::Paint() const {
    // Taken out first, so a painter that reads the texture finds it plain.
    Painter paint = std::move(painter_);
    // A moved-from std::function may still test as set, and the next read would then paint again.
    painter_ = nullptr;
    pixels_.resize(std::size_t(width_) * std::size_t(height_) * 4);
    paint(pixels_);
}

std::vector<std::uint8_t>& Texture::Repaint(int width, int height) {
    painter_ = nullptr;  // every pixel is written anew
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Bytes that still fit keep their old values, so a pixel the caller skips shows leftovers.
    pixels_.resize(std::size_t(width_) * std::size_t(height_) * 4);
    ++revision_;
    return pixels_;
}

void Texture::EnsurePixels() {
    if (painter_) Paint();
    if (pixels_.empty()) pixels_.assign(std::size_t(width_) * std::size_t(height_) * 4, 0);
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    EnsurePixels();
    // With width 4, the pixel at x = 1, y = 2 starts at byte (2 * 4 + 1) * 4 = 36.
    std::size_t i = (std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4;
    pixels_[i] = UnitToByte(c.r);
    pixels_[i + 1] = UnitToByte(c.g);
    pixels_[i + 2] = UnitToByte(c.b);
    pixels_[i + 3] = UnitToByte(c.a);
    ++revision_;
}

Color Texture::GetPixel(int x, int y) const {
    if (painter_) Paint();
    if (pixels_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    std::size_t i = (std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4;
    return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, pixels_[i + 3] / 255.0f};
}

void Texture::Fill(Color c) {
    painter_ = nullptr;  // every pixel is written anew
    EnsurePixels();
    std::uint8_t px[4] = {UnitToByte(c.r), UnitToByte(c.g), UnitToByte(c.b), UnitToByte(c.a)};
    for (std::size_t i = 0; i < pixels_.size(); i += 4) std::copy(px, px + 4, pixels_.begin() + std::ptrdiff_t(i));
    ++revision_;
}

}  // namespace vantrell
