#pragma once
// What a window wider than the portrait picture shows beside it: the picture itself, made to
// cover the whole window, blurred and dimmed, so the sides carry the scene's own colours rather
// than black. The picture is shrunk twice by the GPU (each step averages what it takes in) and the
// few pixels left are spread over the sides with smooth filtering.
//
// Uses the current GL context; its objects are made on first use and kept while the size of the
// picture stays the same, and made again after Release.
#include "engine/render/Letterbox.h"

namespace vantrell {

class BlurredBackdrop {
public:
    BlurredBackdrop() = default;
    ~BlurredBackdrop();
    BlurredBackdrop(const BlurredBackdrop&) = delete;
    BlurredBackdrop& operator=(const BlurredBackdrop&) = delete;

    // How bright the sides are against the picture.
    static constexpr float kDim = 0.55f;

    // Reads the picture drawn at `picture` (drawable pixels, origin top left) in the default
    // framebuffer and fills everything of the drawable beside it. Leaves the default framebuffer
    // bound, no program in use and the viewport over the whole drawable.
    void Draw(ViewportRect picture, int drawableWidth, int drawableHeight);
    // Lets go of the GL objects (with the context gone, only forgets their names).
    void Release(bool contextAlive);

private:
    struct Target {
        unsigned framebuffer = 0, texture = 0;
        int width = 0, height = 0;
    };
    bool Build();
    void Fit(Target& target, int width, int height);
    void Release(Target& target, bool contextAlive);

    bool built_ = false, broken_ = false;
    unsigned program_ = 0, vao_ = 0, vbo_ = 0;
    int uTexture_ = -1, uDim_ = -1;
    Target half_, small_;
};

}  // namespace vantrell
