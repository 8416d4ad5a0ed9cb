// The window module's entry point: the desktop backends, behind the interface the program knows.
// Built only into vantrell-window.so; the tests and benchmarks link these backends directly.
#include "app/desktop/DesktopApp.h"
#include "app/desktop/Screenshot.h"
#include "app/desktop/WindowBackends.h"

namespace vantrell {

namespace {

class DesktopWindowBackends : public WindowBackends {
public:
    std::unique_ptr<GameWindow> OpenWindow(Engine& engine, const DesktopOptions& options, std::string* why) override {
        return DesktopApp::Open(engine, options, why);
    }
    Image DrawOffscreen(Engine& engine, int width, int height) override {
        return Screenshot::Take(engine, width, height);
    }
    bool BenchRender(Engine& engine, const FrameCapture::Settings& settings, std::ostream& out,
                     std::ostream& err) override {
        return Screenshot::Bench(engine, settings, out, err);
    }
};

}  // namespace

}  // namespace vantrell

extern "C" __attribute__((visibility("default"))) vantrell::WindowBackends* vantrell_window_backends(int version) {
    if (version != vantrell::WindowBackends::kVersion) return nullptr;
    return new vantrell::DesktopWindowBackends();
}
