/*
 * Waits between frames until the wanted game second has been run, then times the drawing, writes
 * the PNG, or does both, once.
 */
#include "app/FrameCapture.h"

#include <fmt/format.h>

#include "app/FrameClock.h"
#include "engine/scene/Engine.h"

namespace vantrell {

FrameCapture::FrameCapture(Settings settings, std::ostream& out, std::ostream& err)
    : settings_(std::move(settings)), out_(out), err_(err) {}

void FrameCapture::BeforeFrame(Engine& engine) {
    // The frame of second S is the first one starting at S or later, once it has run.
    if (taken_ || engine.time().frameCount() == 0) return;
    // The tolerance lets a frame whose summed time is 0.9999995 count for second 1.
    if (engine.time().time() + FrameClock::kEpsilon < settings_.at) return;
    // Set before any drawing, so a failure also ends the run through WantsToQuit and is not tried
    // again; ok_ carries the outcome.
    taken_ = true;
    ok_ = true;
    if (settings_.benchFrames > 0) {
        if (!bencher_) err_ << "vantrell: --bench-render needs an offscreen GL ES 3 context\n";
        ok_ = bencher_ && bencher_(engine, settings_, out_, err_);
    }
    if (!settings_.pngPath) return;
    Image img = drawer_ ? drawer_(engine) : Image{};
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
    // frameCount() already includes the frame just run, hence the minus 1.
    out_ << fmt::format("screenshot: {} ({}x{}, frame {} at {:.3f} s)\n", *settings_.pngPath, img.width, img.height,
                        engine.time().frameCount() - 1, engine.time().time());
}

}  // namespace vantrell
