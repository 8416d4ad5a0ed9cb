// The headless input script: any text as a script file. Either it is refused with
// "FILE:LINE: what is wrong", naming a line that exists, or every command it gives is one the
// player can apply: times finite, never negative, never decreasing; positions on the canvas;
// finger counts in range; click targets "Panel/Name"; native methods plain names.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/AppOptions.h"
#include "app/InputScript.h"
#include "FuzzCheck.h"

using namespace vantrell;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto script = InputScript::Parse(text, "fuzz.txt", error);
    if (!script) {
        FUZZ_CHECK(error.starts_with("fuzz.txt:"), "the fault does not name the file: %s", error.c_str());
        std::size_t lines = 1;
        for (char c : text) lines += c == '\n';
        int line = std::atoi(error.c_str() + 9);
        FUZZ_CHECK(line >= 1 && std::size_t(line) <= lines, "line %d of %zu", line, lines);
        return 0;
    }
    double previous = 0;
    int previousLine = 0;
    using Kind = ScriptCommand::Kind;
    for (const ScriptCommand& c : script->commands()) {
        FUZZ_CHECK(std::isfinite(c.time) && c.time >= 0 && c.time >= previous, "time %g after %g", c.time, previous);
        FUZZ_CHECK(c.line > previousLine, "line %d after %d", c.line, previousLine);
        previous = c.time;
        previousLine = c.line;
        if (c.position) {
            FUZZ_CHECK(c.kind == Kind::Press || c.kind == Kind::Tap, "a position on another command");
            FUZZ_CHECK(c.position->x >= 0 && c.position->x <= AppOptions::kCanvasWidth && c.position->y >= 0 &&
                           c.position->y <= AppOptions::kCanvasHeight,
                       "position off the canvas");
        }
        if (c.kind == Kind::Touches) FUZZ_CHECK(c.touches >= 0 && c.touches <= 10, "touches %d", c.touches);
        if (c.kind == Kind::Click) {
            std::size_t slash = c.target.find('/');
            FUZZ_CHECK(slash != std::string::npos && slash > 0 && slash + 1 < c.target.size() &&
                           c.target.find('/', slash + 1) == std::string::npos,
                       "click target %s", c.target.c_str());
        }
        if (c.kind == Kind::Native) {
            FUZZ_CHECK(!c.target.empty() && c.target.find_first_of(" \t\r\n/") == std::string::npos,
                       "native method %s", c.target.c_str());
        }
    }
    if (auto quit = script->QuitTime()) FUZZ_CHECK(*quit <= script->LastTime(), "quit after the last command");
    return 0;
}
