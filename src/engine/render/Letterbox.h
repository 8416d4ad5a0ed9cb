#pragma once
// Fits the 720 x 1280 portrait canvas whole into a drawable of any size, centred, with bars on
// the long side, and maps window pixels to canvas pixels (both with the origin top left) so a
// press lands where the picture shows it.
#include "engine/core/Math.h"

namespace vantrell {

struct ViewportRect {
    int x = 0, y = 0, width = 0, height = 0;  // in drawable pixels, origin top left
};

class Letterbox {
public:
    static constexpr float kCanvasWidth = 720;
    static constexpr float kCanvasHeight = 1280;

    Letterbox() = default;
    Letterbox(int drawableWidth, int drawableHeight) { Resize(drawableWidth, drawableHeight); }

    void Resize(int drawableWidth, int drawableHeight);
    int drawableWidth() const { return width_; }
    int drawableHeight() const { return height_; }
    // Where the canvas is drawn.
    ViewportRect viewport() const { return viewport_; }
    // Drawable pixels per canvas pixel.
    float scale() const { return scale_; }
    // A window point (in drawable pixels) on the canvas; points on the bars map outside 0..720 / 0..1280.
    Vector2 ToCanvas(Vector2 drawablePixel) const;
    Vector2 ToDrawable(Vector2 canvasPixel) const;

private:
    int width_ = int(kCanvasWidth);
    int height_ = int(kCanvasHeight);
    float scale_ = 1;
    ViewportRect viewport_{0, 0, int(kCanvasWidth), int(kCanvasHeight)};
};

}  // namespace vantrell
