// The command line: any arguments (the input split at NUL bytes, as the kernel hands them
// over). Either the line is refused with a message, or the options it gives are ones the
// driver can run with: a frame time in (0, 1], a duration and a screenshot time that are finite
// and not negative, a window size in range, and the pairs that need each other both given.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "FuzzCheck.h"

using namespace vantrell;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args;
    while (!text.empty() && args.size() < 64) {
        std::size_t nul = text.find('\0');
        args.emplace_back(text.substr(0, nul));
        text = nul == std::string_view::npos ? std::string_view() : text.substr(nul + 1);
    }
    CommandLine line = CommandLine::Parse(args);
    if (!line.ok()) {
        FUZZ_CHECK(!line.error().empty(), "refused without a message");
        return 0;
    }
    const AppOptions& o = line.options();
    if (o.help) return 0;  // help is answered whatever else the line says
    FUZZ_CHECK(std::isfinite(o.fixedDt) && o.fixedDt > 0 && o.fixedDt <= 1, "frame time %g", o.fixedDt);
    if (o.duration) FUZZ_CHECK(std::isfinite(*o.duration) && *o.duration > 0, "duration %g", *o.duration);
    if (o.screenshotAt) FUZZ_CHECK(std::isfinite(*o.screenshotAt) && *o.screenshotAt >= 0, "at %g", *o.screenshotAt);
    FUZZ_CHECK(o.width >= 1 && o.width <= 16384 && o.height >= 1 && o.height <= 16384, "size %dx%d", o.width,
               o.height);
    FUZZ_CHECK(!o.screenshotPath || o.screenshotAt, "--screenshot without --at");
    FUZZ_CHECK(!o.screenshotAt || o.screenshotPath || o.benchRender, "--at with neither --screenshot nor --bench-render");
    FUZZ_CHECK(!o.traceFlush || o.tracePath, "--trace-flush without --trace");
    FUZZ_CHECK(o.language.size() <= 16, "language of %zu bytes", o.language.size());
    return 0;
}
