// The web build's program: the page passes its address's options (?seed=7&autoplay=1&trace=1)
// as the command line; the browser then runs one frame per paint.
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/web/WebApp.h"
#include "engine/core/Log.h"

namespace {
void Frame(void* app) {
    if (!static_cast<vantrell::WebApp*>(app)->Frame()) emscripten_cancel_main_loop();
}
}  // namespace

// For the page's script: the app's status as JSON text (see WebApp::Status).
extern "C" EMSCRIPTEN_KEEPALIVE const char* vantrell_status(vantrell::WebApp* app) { return app->StatusText(); }

// For the page's script: where a button shows on the page (see WebApp::PagePointText).
extern "C" EMSCRIPTEN_KEEPALIVE const char* vantrell_page_point(vantrell::WebApp* app, const char* buttonPath) {
    return app->PagePointText(buttonPath);
}

int main(int argc, char** argv) {
    using namespace vantrell;
    // The page's own option, the fast-forward: N fixed frames per paint instead of real time.
    int framesPerPaint = 0;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--frames-per-paint" && i + 1 < argc) {
            framesPerPaint = std::clamp(std::atoi(argv[++i]), 0, 240);
            continue;
        }
        rest.push_back(argv[i]);
    }
    CommandLine commandLine = CommandLine::Parse(int(rest.size()), rest.data());
    if (!commandLine.ok()) {
        std::cerr << "vantrell: " << commandLine.error() << "\n";
        return GameHost::kExitUsage;
    }
    AppOptions options = commandLine.options();
    Log::SetEchoLevel(options.verbose ? LogLevel::Info : LogLevel::Warning);
    // Lives as long as the page: the browser calls its frames after main has returned.
    auto* app = new WebApp(options, framesPerPaint);
    if (int code = app->Start(); code != GameHost::kExitOk) {
        std::cerr << "vantrell: the game could not start in this browser\n";
        return code;
    }
    EM_ASM({ Module.vantrellApp = $0; }, app);
    emscripten_set_main_loop_arg(Frame, app, 0, 1);
    return 0;
}
