#pragma once
// Fits the 720 x 1280 portrait canvas whole into a drawable of any size, centred, and maps
// window pixels to canvas pixels (both with the origin top left) so a press lands where the
// picture shows it. On a drawable taller than the canvas the picture fills it: the canvas goes
// on above and below its 1280 pixels. On a wider one the canvas keeps its width and the sides
// are left for a backdrop.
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
    // Where the canvas's 720 x 1280 lie.
    ViewportRect frame() const { return frame_; }
    // Where the picture is drawn: the frame, stretched to the drawable's height when taller.
    ViewportRect viewport() const { return viewport_; }
    // Canvas pixels from the top of the picture to its bottom (1280 or more).
    float visibleHeight() const { return float(viewport_.height) / scale_; }
    // Whether there are bars beside the picture.
    bool hasSideBars() const { return viewport_.width < width_; }
    // Drawable pixels per canvas pixel.
    float scale() const { return scale_; }
    // A window point (in drawable pixels) on the canvas; points beyond the frame map outside
    // 0..720 / 0..1280.
    Vector2 ToCanvas(Vector2 drawablePixel) const;
    Vector2 ToDrawable(Vector2 canvasPixel) const;

private:
    int width_ = int(kCanvasWidth);
    int height_ = int(kCanvasHeight);
    float scale_ = 1;
    ViewportRect frame_{0, 0, int(kCanvasWidth), int(kCanvasHeight)};
    ViewportRect viewport_{0, 0, int(kCanvasWidth), int(kCanvasHeight)};
};

}  // namespace vantrell
