#include "app/App.h"

#include <exception>
#include <iostream>

#include "app/CommandLine.h"
#include "app/HeadlessDriver.h"
#include "engine/core/Log.h"

namespace vantrell {

int RunApp(int argc, char** argv) {
    CommandLine commandLine = CommandLine::Parse(argc, argv);
    if (!commandLine.ok()) {
        std::cerr << "vantrell: " << commandLine.error() << "\n";
        return HeadlessDriver::kExitUsage;
    }
    AppOptions options = commandLine.options();
    if (options.help) {
        std::cout << CommandLine::Usage();
        return HeadlessDriver::kExitOk;
    }
    // A player's terminal shows what went wrong; what the game reports as it goes is in the
    // trace, and on the terminal with --verbose.
    Log::SetEchoLevel(options.verbose ? LogLevel::Info : LogLevel::Warning);
    // Timing the drawing needs no window.
    if (options.benchRender) options.headless = true;
    try {
        HeadlessDriver driver(options, std::cout, std::cerr);
        return driver.Run();
    } catch (const std::exception& e) {
        std::cerr << "vantrell: unexpected error: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "vantrell: unexpected error\n";
    }
    return HeadlessDriver::kExitFailure;
}

}  // namespace vantrell
