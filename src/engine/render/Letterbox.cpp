/*
 * Resize works out one scale and a centred frame, and the two mappings apply them in opposite
 * directions.
 */
#include "engine/render/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace vantrell {

void Letterbox::Resize(int drawableWidth, int drawableHeight) {
    // At least 1 pixel each way keeps scale_ above zero, since ToCanvas divides by it.
    width_ = std::max(drawableWidth, 1);
    height_ = std::max(drawableHeight, 1);
    // The smaller ratio fits the whole canvas: 1080 x 2400 gives min(1.5, 1.875) = 1.5, a 1080 x
    // 1920 frame at y 240 and a viewport 2400 high.
    scale_ = std::min(float(width_) / kCanvasWidth, float(height_) / kCanvasHeight);
    int w = std::clamp(int(std::lround(kCanvasWidth * scale_)), 1, width_);
    int h = std::clamp(int(std::lround(kCanvasHeight * scale_)), 1, height_);
    frame_ = {(width_ - w) / 2, (height_ - h) / 2, w, h};
    viewport_ = frame_;
    // Taller than the canvas: the whole height shows the scene, nothing is a bar.
    if (frame_.height < height_) viewport_ = {frame_.x, 0, frame_.width, height_};
}

Vector2 Letterbox::ToCanvas(Vector2 p) const {
    return {(p.x - float(frame_.x)) / scale_, (p.y - float(frame_.y)) / scale_};
}

Vector2 Letterbox::ToDrawable(Vector2 c) const {
    return {c.x * scale_ + float(frame_.x), c.y * scale_ + float(frame_.y)};
}

}  // namespace vantrell
