/*
 * Fills the bars left and right of a letterboxed picture with a dimmed, blurred copy of it. Draw
 * reads the finished picture from the default framebuffer, shrinks it through two textures and
 * stretches the smaller one over the window, where linear filtering smooths it into a blur. The
 * picture must therefore be drawn first, with the GL context current. Shaders and buffers are
 * built on the first Draw that has something to work on, and Release resets everything so that a
 * later Draw can build again.
 */
#include "backends/gles/BlurredBackdrop.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>

#include "backends/gles/GlProgram.h"
#include "engine/core/Log.h"

namespace vantrell {

namespace {

const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";

// Alpha is fixed at 1, so the bars are opaque whatever alpha the picture left in the texture.
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uTexture;
uniform float uDim;
out vec4 outColor;
void main() {
    outColor = vec4(texture(uTexture, vUv).rgb * uDim, 1.0);
}
)";

// Each shrinking step takes in about this many pixels a side.
constexpr int kStep = 6;

}  // namespace

// Deletes GL objects, so their context must still be current, unless Release(false) has already
// cleared the names.
BlurredBackdrop::~BlurredBackdrop() { Release(true); }

// After a context loss the names are only forgotten, as the objects went with the context.
// Clearing broken_ too gives a failed shader build another try.
void BlurredBackdrop::Release(bool contextAlive) {
    Release(half_, contextAlive);
    Release(small_, contextAlive);
    if (contextAlive) {
        if (vbo_) glDeleteBuffers(1, &vbo_);
        if (vao_) glDeleteVertexArrays(1, &vao_);
        if (program_) glDeleteProgram(program_);
    }
    vbo_ = vao_ = program_ = 0;
    built_ = broken_ = false;
}

bool BlurredBackdrop::Build() {
    // Set before linking, so a failure is not retried and logged on every frame; broken_ then
    // turns Draw away.
    built_ = true;
    program_ = LinkProgram(kVertex, kFragment);
    if (!program_) {
        Log::Warning("Render: the side backdrop's shaders do not build; the sides stay dark");
        broken_ = true;
        return false;
    }
    uTexture_ = glGetUniformLocation(program_, "uTexture");
    uDim_ = glGetUniformLocation(program_, "uDim");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    // A vertex is four floats, x, y, u, v: the stride is 16 bytes and the texture coordinates
    // start at byte 8.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

void BlurredBackdrop::Fit(Target& t, int width, int height) {
    // The divisions in Draw can reach 0: a picture 20 pixels wide gives 3, then 0, which becomes 1
    // here.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (t.framebuffer && t.width == width && t.height == height) return;
    Release(t, true);
    t.width = width;
    t.height = height;
    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has no mipmaps, and GL's default minifying filter needs them; without this line
    // it could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps the filter from mixing in colour from the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void BlurredBackdrop::Release(Target& t, bool contextAlive) {
    if (contextAlive) {
        if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
        if (t.texture) glDeleteTextures(1, &t.texture);
    }
    t = {};
}

void BlurredBackdrop::Draw(ViewportRect picture, int w, int h) {
    if (broken_ || picture.width <= 0 || picture.height <= 0 || w <= 0 || h <= 0) return;
    if (!built_ && !Build()) return;
    // The scissor box would clip the blits as well as the bars.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);

    // The picture, shrunk twice; GL rows count from the bottom.
    Fit(half_, picture.width / kStep, picture.height / kStep);
    // A 450x800 picture becomes 75x133, then 12x22.
    Fit(small_, half_.width / kStep, half_.height / kStep);
    // The picture's y counts from the top: with h at 800, a picture at y 50 that is 600 high
    // starts at GL row 150.
    const int y0 = h - (picture.y + picture.height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, half_.framebuffer);
    glBlitFramebuffer(picture.x, y0, picture.x + picture.width, y0 + picture.height, 0, 0, half_.width, half_.height,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, half_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, small_.framebuffer);
    glBlitFramebuffer(0, 0, half_.width, half_.height, 0, 0, small_.width, small_.height, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // Scaled to cover the drawable, centred, as a backdrop is; only the sides are drawn.
    const float cover = std::max(float(w) / float(picture.width), float(h) / float(picture.height));
    // For a 500x900 picture in a 1600x900 window, cover is 3.2, so the copy is 1600x2880 with iy
    // at -990. Its v coordinate then runs from about 0.34 to 0.66 up the window.
    const float iw = float(picture.width) * cover, ih = float(picture.height) * cover;
    const float ix = (float(w) - iw) * 0.5f, iy = (float(h) - ih) * 0.5f;
    // Room for two bars of six vertices with four floats each.
    std::array<float, 48> v{};
    std::size_t n = 0;
    auto quad = [&](float x0, float x1) {
        // A bar without width adds no vertices; when both are empty, n stays 0 and nothing is
        // drawn.
        if (x1 <= x0) return;
        const float px[2] = {x0, x1}, py[2] = {0, float(h)};
        const int corners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
        for (auto [cx, cy] : corners) {
            float x = px[cx], y = py[cy];
            v[n++] = x / float(w) * 2 - 1;
            v[n++] = y / float(h) * 2 - 1;
            v[n++] = (x - ix) / iw;
            v[n++] = (y - iy) / ih;
        }
    };
    quad(0, float(picture.x));
    quad(float(picture.x + picture.width), float(w));
    if (n == 0) return;
    // Blits ignore the viewport but the bars do not, so it is set to the whole drawable.
    glViewport(0, 0, w, h);
    glUseProgram(program_);
    glUniform1i(uTexture_, 0);
    glUniform1f(uDim_, kDim);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, small_.texture);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(n * sizeof(float)), v.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(n / 4));
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace vantrell
