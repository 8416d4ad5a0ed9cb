#pragma once
// Draws the RenderWorld with OpenGL ES 3 into the current context's drawable: the 720 x 1280
// portrait canvas letterboxed into whatever size the drawable has, the world through the main
// camera (meshes lit by one fixed sun, then sprites, ropes and particles blended back to front),
// then the widgets of every live canvas on top, labels through the TextRenderer.
//
// Geometry is built once per shape; textures are uploaded on first use and again whenever their
// pixels change, and let go once no material holds them. Everything on the GPU can be made again
// from the world: when the context is lost (a phone app sent to the background, a browser tab's
// WebGL context taken away) the backend forgets its GL objects and rebuilds them on return.
#include <memory>
#include <vector>

#include "engine/render/Letterbox.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderBackend.h"

namespace vantrell {

class RenderSurface;
class TextRasterizer;

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    // Renderers and particle systems drawn, widgets drawn.
    int worldItems = 0;
    int widgets = 0;
    // Renderers left out because they lay outside the view.
    int culled = 0;
    // CPU time spent in Draw, milliseconds (the GPU may still be working when it returns).
    double cpuMilliseconds = 0;
    // Pixels the frame's triangles cover, each triangle counted on its own (so overdraw counts as
    // often as it happens), clipped to the view; worked out only while calls are recorded.
    double coveredPixels = 0;
};

// One draw call of a recorded frame: what a program with the same work has to draw.
struct DrawCallRecord {
    int triangles = 0;
    double pixels = 0;  // covered by its triangles, as in RenderStats
    bool blended = false;
    bool depthTested = false;
};

class GlesRenderBackend final : public RenderBackend {
public:
    // Draws into `surface`, labels through `text` (none: labels are skipped). None, with an error
    // line, when the shaders do not build.
    static std::unique_ptr<GlesRenderBackend> Create(RenderSurface& surface,
                                                     std::unique_ptr<TextRasterizer> text = nullptr);
    ~GlesRenderBackend() override;

    void Draw(const RenderWorld& world) override;

    // The context and every object in it are gone: frames draw nothing until it is back.
    void ContextLost();
    // The context is back (or a fresh one is current): shaders, buffers, meshes and pictures
    // are made again, the pictures from the textures the world holds. Called without a loss,
    // it releases and rebuilds everything. False, with an error line, when the shaders fail.
    bool ContextRestored();
    bool contextLost() const;

    // Of the last Draw.
    const RenderStats& stats() const;
    // While on, every draw call of a frame is recorded with the pixels it covers (slow: for
    // benchmarks that measure the frame against a bare program doing the same work).
    void RecordCalls(bool on);
    // The calls of the last frame drawn while recording.
    const std::vector<DrawCallRecord>& calls() const;
    const Letterbox& letterbox() const;
    // The drawable's picture as drawn so far (call before swapping), rows from the top.
    Image ReadPixels() const;
    // Waits until the GPU has finished what was asked of it (for timing).
    void Finish() const;
    // The labels' text; none when there is none (labels are then skipped).
    TextRasterizer* text();
    std::uint64_t frames() const;

private:
    struct Impl;
    explicit GlesRenderBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace vantrell
