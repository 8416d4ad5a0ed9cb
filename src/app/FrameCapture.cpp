#include "app/FrameCapture.h"

#include <chrono>

#include <fmt/format.h>

#include "app/FrameClock.h"
#include "app/ProcessClock.h"
#include "app/Screenshot.h"
#include "engine/render/GlesContext.h"
#include "engine/render/GlesRenderBackend.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Engine.h"

namespace vantrell {

FrameCapture::FrameCapture(Settings settings, std::ostream& out, std::ostream& err)
    : settings_(std::move(settings)), out_(out), err_(err) {}

void FrameCapture::BeforeFrame(Engine& engine) {
    // The frame of second S is the first one starting at S or later, once it has run.
    if (taken_ || engine.time().frameCount() == 0) return;
    if (engine.time().time() + FrameClock::kEpsilon < settings_.at) return;
    taken_ = true;
    ok_ = true;
    if (settings_.benchFrames > 0) Bench(engine);
    if (!settings_.pngPath) return;
    Image img = drawer_ ? drawer_(engine) : Screenshot::Take(engine, settings_.width, settings_.height);
    if (img.empty()) {
        err_ << "vantrell: no picture could be drawn (no offscreen GL ES 3 context)\n";
        ok_ = false;
        return;
    }
    if (!PngFile::Write(*settings_.pngPath, img)) {
        err_ << "vantrell: the screenshot \"" << *settings_.pngPath << "\" could not be written\n";
        ok_ = false;
        return;
    }
    out_ << fmt::format("screenshot: {} ({}x{}, frame {} at {:.3f} s)\n", *settings_.pngPath, img.width, img.height,
                        engine.time().frameCount() - 1, engine.time().time());
}

void FrameCapture::Bench(Engine& engine) {
    using Clock = std::chrono::steady_clock;
    GlesContextOptions o;
    o.width = settings_.width;
    o.height = settings_.height;
    o.offscreen = true;
    o.vsync = false;
    auto coldStart = Clock::now();
    auto context = GlesContext::Create(o);
    auto backend = context ? GlesRenderBackend::Create(*context) : nullptr;
    if (!backend) {
        err_ << "vantrell: --bench-render needs an offscreen GL ES 3 context\n";
        ok_ = false;
        return;
    }
    GlesRenderBackend* gles = backend.get();
    engine.render().SetBackend(std::move(backend));
    // The first frame uploads every mesh, picture and text: it is timed on its own.
    engine.render().Render();
    gles->Finish();
    double firstMs = std::chrono::duration<double, std::milli>(Clock::now() - coldStart).count();
    double sinceStart = ProcessClock::SecondsSinceStart();
    double total = 0;
    for (int i = 0; i < settings_.benchFrames; ++i) {
        auto t0 = Clock::now();
        engine.render().Render();
        gles->Finish();
        total += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
    RenderStats stats = gles->stats();
    std::string renderer = context->Describe();
    engine.render().SetBackend(nullptr);
    double ms = total / settings_.benchFrames;
    constexpr double kBudget = 1000.0 / 60.0;
    out_ << fmt::format(
        "render: {}x{} on {}: {:.2f} ms a frame over {} frames, {:.0f}% of the {:.1f} ms budget; {} draw calls, "
        "{} triangles, {} world items, {} widgets; first frame with uploads {:.1f} ms, {:.2f} s after the "
        "process started (cold-start limit 5 s)\n",
        settings_.width, settings_.height, renderer, ms, settings_.benchFrames, 100 * ms / kBudget, kBudget,
        stats.drawCalls, stats.triangles, stats.worldItems, stats.widgets, firstMs, sinceStart);
}

}  // namespace vantrell
