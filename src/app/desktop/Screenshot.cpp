/*
 * Draws the engine's current frame into an offscreen GL ES context, to return it, write it to a
 * file or time it. Take and Bench follow one path: create a context, give the engine's render
 * world a GLES backend, render, collect the results through a raw pointer, then detach the backend
 * before the local context is destroyed. Write builds on Take and treats an empty image as
 * failure.
 */
#include "app/desktop/Screenshot.h"

#include <chrono>

#include <fmt/format.h>

#include "app/ProcessClock.h"
#include "app/desktop/LabelFont.h"
#include "engine/core/Log.h"
#include "backends/sdl/GlesContext.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Engine.h"

namespace vantrell {

Image Screenshot::Take(Engine& engine, int width, int height, RenderStats* stats) {
    GlesContextOptions o;
    o.width = width;
    o.height = height;
    o.offscreen = true;
    o.vsync = false;
    o.resizable = false;
    auto context = GlesContext::Create(o);
    if (!context) return {};
    auto backend = GlesRenderBackend::Create(*context, LabelFont::Open(engine.resources()));
    if (!backend) return {};
    // SetBackend takes over the backend, so this pointer is kept for reading pixels and counts. It
    // must not be used once the backend is detached.
    GlesRenderBackend* drawing = backend.get();
    engine.render().SetBackend(std::move(backend));
    engine.render().Render();
    Image img = drawing->ReadPixels();
    if (stats) *stats = drawing->stats();
    // The backend goes while its context is still there.
    engine.render().SetBackend(nullptr);
    return img;
}

bool Screenshot::Write(Engine& engine, const std::string& path, int width, int height) {
    Image img = Take(engine, width, height);
    if (img.empty()) {
        Log::Errorf("Screenshot: no offscreen picture could be drawn for \"{}\"", path);
        return false;
    }
    return PngFile::Write(path, img);
}

bool Screenshot::Bench(Engine& engine, const FrameCapture::Settings& settings, std::ostream& out, std::ostream& err) {
    using Clock = std::chrono::steady_clock;
    GlesContextOptions o;
    o.width = settings.width;
    o.height = settings.height;
    o.offscreen = true;
    o.vsync = false;
    // The clock starts before the context is made, so firstMs also covers creating the context,
    // the font and the backend.
    auto coldStart = Clock::now();
    auto context = GlesContext::Create(o);
    auto backend = context ? GlesRenderBackend::Create(*context, LabelFont::Open(engine.resources())) : nullptr;
    if (!backend) {
        err << "vantrell: --bench-render needs an offscreen GL ES 3 context\n";
        return false;
    }
    GlesRenderBackend* gles = backend.get();
    engine.render().SetBackend(std::move(backend));
    // The first frame uploads every mesh, picture and text: it is timed on its own.
    engine.render().Render();
    // The clock is read after Finish, here and in the loop, so both figures include that call as
    // well as Render.
    gles->Finish();
    double firstMs = std::chrono::duration<double, std::milli>(Clock::now() - coldStart).count();
    double sinceStart = ProcessClock::SecondsSinceStart();
    double total = 0;
    for (int i = 0; i < settings.benchFrames; ++i) {
        auto t0 = Clock::now();
        engine.render().Render();
        gles->Finish();
        total += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
    RenderStats stats = gles->stats();
    std::string renderer = context->Describe();
    engine.render().SetBackend(nullptr);
    double ms = total / settings.benchFrames;
    // The budget is one frame at 60 a second, about 16.7 ms: an average of 4.17 ms is reported as
    // 25%.
    constexpr double kBudget = 1000.0 / 60.0;
    out << fmt::format(
        "render: {}x{} on {}: {:.2f} ms a frame over {} frames, {:.0f}% of the {:.1f} ms budget; {} draw calls, "
        "{} triangles, {} world items, {} widgets; first frame with uploads {:.1f} ms, {:.2f} s after the "
        "process started (cold-start limit 5 s)\n",
        settings.width, settings.height, renderer, ms, settings.benchFrames, 100 * ms / kBudget, kBudget,
        stats.drawCalls, stats.triangles, stats.worldItems, stats.widgets, firstMs, sinceStart);
    return true;
}

}  // namespace vantrell
