/*
 * Steps the engine by one fixed frame time until the host says the run is over, leaving start-up,
 * frame drivers and the summary to the host.
 */
#include "app/HeadlessDriver.h"

#include "engine/scene/Engine.h"

namespace vantrell {

HeadlessDriver::HeadlessDriver(AppOptions options, std::ostream& out, std::ostream& err)
    : host_(std::move(options), out, err) {}

HeadlessDriver::~HeadlessDriver() = default;

void HeadlessDriver::AddFrameDriver(std::unique_ptr<FrameDriver> driver) { host_.AddFrameDriver(std::move(driver)); }

void HeadlessDriver::SetOffscreen(FrameCapture::Drawer drawer, FrameCapture::Bencher bench) {
    host_.SetOffscreen(std::move(drawer), std::move(bench));
}

int HeadlessDriver::Run() {
    if (int code = host_.Start(); code != GameHost::kExitOk) return code;
    host_.Launch();
    Engine& engine = host_.engine();
    const float dt = float(host_.options().fixedDt);
    while (!host_.TimeUp()) {
        host_.BeforeFrame();
        engine.Step(dt);
        host_.CountFrame();
        // Asked after the step and the count, so the frame on which a driver quits is still played
        // and counted.
        if (host_.DriversQuit()) break;
    }
    return host_.Finish();
}

}  // namespace vantrell
