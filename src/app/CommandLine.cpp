/*
 * Turns program arguments into options by way of one table of flags. Parse looks each argument up
 * in that table, settles whether it has a value and where it comes from, and hands the value to
 * the flag's `apply`, which checks and stores it. The first problem ends the parse with a message
 * in error_. Rules that tie two flags together are checked after the loop, once every flag has
 * been seen. Usage prints the same table, so a flag added there is both parsed and listed.
 */
#include "app/CommandLine.h"

#include <functional>
#include <set>

#include <fmt/format.h>

#include "app/NumberText.h"
#include "engine/core/Printable.h"

namespace vantrell {

namespace {

// At this length one second of game time already takes 10,000 frames.
constexpr double kMinFixedDt = 0.0001;

// One flag: its name, the placeholder of its value (empty for a switch), its help line, and
// what it does to the options. `apply` returns what is wrong with the value, or "".
struct Flag {
    std::string_view name;
    std::string_view value;
    std::string_view help;
    // A switch is called with an empty value and ignores it. Parse treats any text returned here
    // as the error of the whole command line, so success must return an empty string.
    std::function<std::string(AppOptions&, std::string_view)> apply;
};

// An argument as a message shows it: readable, and short however long it is.
std::string Shown(std::string_view text) { return Printable(text, 40); }

std::string NotANumber(std::string_view flag, std::string_view text, std::string_view kind) {
    return fmt::format("{}: \"{}\" is not {}", flag, Shown(text), kind);
}

// Seconds as a finite number, positive unless zero is allowed.
std::string ReadSeconds(std::string_view flag, std::string_view text, bool allowZero, double& out) {
    // `out` is assigned only after all the tests pass, so on an error the caller's variable keeps
    // what it held.
    auto v = ParseDecimal(text);
    if (!v) return NotANumber(flag, text, "a number of seconds");
    if (*v < 0 || (!allowZero && *v == 0))
        return fmt::format("{}: {} must be {} 0", flag, Shown(text), allowZero ? "at least" : "more than");
    if (*v > AppOptions::kMaxSeconds)
        return fmt::format("{}: {} is beyond a year of game time (at most {:.0f} s)", flag, Shown(text),
                           AppOptions::kMaxSeconds);
    out = *v;
    return {};
}

// The table is built on the first call and lives until the program ends, so Parse can keep
// pointers to its entries. Names, placeholders and help texts are views of string literals, which
// live as long. The order here is the order of the help text.
const std::vector<Flag>& Flags() {
    static const std::vector<Flag> flags = {
        {"--headless", "", "run with no window, as fast as the machine allows",
         [](AppOptions& o, std::string_view) {
             o.headless = true;
             return std::string();
         }},
        {"--script", "FILE", "play timed input from FILE (one \"<seconds> <command> [args]\" a line)",
         [](AppOptions& o, std::string_view v) {
             o.scriptPath = std::string(v);
             return std::string();
         }},
        {"--autoplay", "", "let a simple policy play",
         [](AppOptions& o, std::string_view) {
             o.autoplay = true;
             return std::string();
         }},
        {"--seed", "N", "seed the shared random generator (a whole number) for a reproducible run",
         [](AppOptions& o, std::string_view v) {
             auto n = ParseUnsigned(v);
             if (!n) return NotANumber("--seed", v, "a whole number of 0 or more");
             o.seed = *n;
             return std::string();
         }},
        {"--duration", "S", "stop after S seconds of game time",
         [](AppOptions& o, std::string_view v) {
             double s = 0;
             // Zero is refused here, while --at accepts it, since a picture at second 0 makes
             // sense and a run of no length does not.
             auto e = ReadSeconds("--duration", v, false, s);
             if (e.empty()) o.duration = s;
             return e;
         }},
        {"--trace", "FILE", "write one JSON line per observable event to FILE",
         [](AppOptions& o, std::string_view v) {
             o.tracePath = std::string(v);
             return std::string();
         }},
        {"--trace-flush", "", "flush the trace after every line (for runs that may be killed)",
         [](AppOptions& o, std::string_view) {
             o.traceFlush = true;
             return std::string();
         }},
        {"--data-dir", "DIR", "keep progress in DIR instead of the platform's data folder",
         [](AppOptions& o, std::string_view v) {
             o.dataDir = std::string(v);
             return std::string();
         }},
        {"--fixed-dt", "S", "length of one frame in seconds (default 1/60)",
         [](AppOptions& o, std::string_view v) {
             double s = 0;
             auto e = ReadSeconds("--fixed-dt", v, false, s);
             // Each later test runs only while `e` is empty, so the first complaint is the one
             // reported. For example, 2 passes ReadSeconds but is stopped here, and 0.00005 passes
             // this line but falls under kMinFixedDt. In both cases the option keeps its default.
             if (e.empty() && s > 1) e = fmt::format("--fixed-dt: {} is longer than one second", Shown(v));
             // Shorter frames would make even a short run take for ever (and 1e-320 is 0 as a float).
             if (e.empty() && s < kMinFixedDt)
                 e = fmt::format("--fixed-dt: {} is shorter than {} s", Shown(v), kMinFixedDt);
             if (e.empty()) o.fixedDt = s;
             return e;
         }},
        {"--native", "script|sim",
         "who answers the native part: the script's \"native\" lines, or a stand-in at once (default)",
         [](AppOptions& o, std::string_view v) {
             if (v == "script") o.native = NativeMode::Script;
             else if (v == "sim") o.native = NativeMode::Sim;
             else return fmt::format("--native: \"{}\" is neither script nor sim", Shown(v));
             return std::string();
         }},
        {"--lang", "CODE", "device language to report, e.g. zh or en",
         [](AppOptions& o, std::string_view v) {
             // At most 16 characters, all ASCII letters, digits, '-' or '_': "zh_CN" passes, but
             // "zh_CN.UTF-8" is refused for its dot.
             bool good = !v.empty() && v.size() <= 16;
             for (char c : v)
                 good = good && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                 c == '-' || c == '_');
             if (!good) return fmt::format("--lang: \"{}\" is not a language code", Shown(v));
             o.language = std::string(v);
             return std::string();
         }},
        {"--theme", "K", "start the building face in theme K (1 to 5), a new theme every group: for pictures",
         [](AppOptions& o, std::string_view v) {
             auto n = ParseUnsigned(v);
             // The range is checked on the wide number, before the cast to int could cut a huge
             // value down to one that looks valid.
             if (!n || *n < 1 || *n > 5) return NotANumber("--theme", v, "a whole number from 1 to 5");
             o.theme = int(*n);
             return std::string();
         }},
        {"--dev", "", "developer build of the scenes",
         [](AppOptions& o, std::string_view) {
             o.dev = true;
             return std::string();
         }},
        {"--screenshot", "FILE", "render one frame to a PNG file (with --at)",
         [](AppOptions& o, std::string_view v) {
             o.screenshotPath = std::string(v);
             return std::string();
         }},
        {"--at", "S", "game time of the --screenshot frame",
         [](AppOptions& o, std::string_view v) {
             double s = 0;
             auto e = ReadSeconds("--at", v, true, s);
             if (e.empty()) o.screenshotAt = s;
             return e;
         }},
        {"--size", "WxH", "window or screenshot size in pixels (default 720x1280)",
         [](AppOptions& o, std::string_view v) {
             // The first 'x' divides the text: "720x1280" is read as 720 and 1280. Without an 'x'
             // both halves stay empty and the check below refuses the value.
             auto x = v.find('x');
             auto w = x == std::string_view::npos ? std::nullopt : ParseInteger(v.substr(0, x));
             auto h = x == std::string_view::npos ? std::nullopt : ParseInteger(v.substr(x + 1));
             // Each side must lie between 1 and 16384. Testing this before the casts also keeps
             // them within int, and width and height are stored together or not at all.
             if (!w || !h || *w < 1 || *h < 1 || *w > 16384 || *h > 16384)
                 return fmt::format("--size: \"{}\" is not WIDTHxHEIGHT in pixels, e.g. 720x1280", Shown(v));
             o.width = int(*w);
             o.height = int(*h);
             return std::string();
         }},
        {"--bench-render", "", "time the drawing of the frame at --at S (default 10) offscreen at --size, and quit",
         [](AppOptions& o, std::string_view) {
             o.benchRender = true;
             return std::string();
         }},
        {"--verbose", "", "also show the game's info lines on the terminal (warnings and errors always show)",
         [](AppOptions& o, std::string_view) {
             o.verbose = true;
             return std::string();
         }},
        {"--help", "", "show this help", [](AppOptions& o, std::string_view) {
             o.help = true;
             return std::string();
         }},
    };
    return flags;
}

}  // namespace

CommandLine CommandLine::Parse(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Index 0 is skipped as the program name. The strings are copied into a vector that outlives
    // the inner Parse call, which works on views into it.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args);
}

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine cl;
    // Holds the names from the flag table, not the arguments as typed, so "--seed=1 --seed 2"
    // counts as the same flag twice.
    std::set<std::string_view> seen;
    // Returns a copy of `cl` with the message set. Options applied before the error are still in
    // that copy, so callers must check ok() before they use options().
    auto fail = [&cl](std::string message) {
        cl.error_ = std::move(message);
        return cl;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        // Splits "--name=value" at the first '=', so "--trace=a=b" gives the value "a=b".
        // `inlineValue` is optional to tell "--trace=" (an empty value) from "--trace" (no value
        // yet).
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        const Flag* flag = nullptr;
        // Names must match in full; a shortened flag such as "--dur" is unknown.
        for (const Flag& f : Flags())
            if (f.name == name) flag = &f;
        if (!flag) {
            if (arg.starts_with("-")) return fail(fmt::format("unknown option \"{}\" (see --help)", Shown(arg)));
            return fail(fmt::format("unexpected argument \"{}\" (see --help)", Shown(arg)));
        }
        if (!seen.insert(flag->name).second) return fail(fmt::format("{} is given twice", flag->name));
        std::string_view value;
        if (flag->value.empty()) {
            if (inlineValue) return fail(fmt::format("{} takes no value", flag->name));
        } else if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size() && !std::string_view(args[i + 1]).starts_with("--")) {
            // The next argument is used up as the value, and `++i` keeps the loop from reading it
            // as a flag. An argument that begins with "--" is not taken, so "--trace --dev"
            // reports a missing value instead of writing to a file called "--dev"; such a value
            // needs the '=' form. A single dash is let through, so "--duration -5" reaches the
            // range check and gets its clearer message.
            value = args[++i];
        } else {
            return fail(fmt::format("{} needs a value ({})", flag->name, flag->value));
        }
        // Catches an empty value in either form, "--trace=" or an empty next argument, so `apply`
        // never sees one for a flag that takes a value.
        if (!flag->value.empty() && value.empty())
            return fail(fmt::format("{} needs a value ({})", flag->name, flag->value));
        if (auto e = flag->apply(cl.options_, value); !e.empty()) return fail(std::move(e));
        // Help is answered whatever else the line says.
        if (cl.options_.help) return cl;
    }
    // These rules wait until the loop is over so that the order of the flags does not matter:
    // "--trace-flush --trace out.txt" is accepted. --bench-render needs no --at, but it does allow
    // one without --screenshot.
    const AppOptions& o = cl.options_;
    if (o.traceFlush && !o.tracePath) return fail("--trace-flush needs --trace FILE");
    if (o.screenshotPath && !o.screenshotAt) return fail("--screenshot needs --at S (the game time of the frame)");
    if (o.screenshotAt && !o.screenshotPath && !o.benchRender) return fail("--at needs --screenshot FILE");
    return cl;
}

std::string CommandLine::Usage() {
    std::string out =
        "usage: vantrell [options]\n"
        "Runs the game; with --headless, with no window at a fixed frame time.\n\n"
        "options:\n";
    for (const Flag& f : Flags()) {
        // The left column is padded to 24 characters to line up the help texts. A longer entry
        // would not be cut; it would push its help text to the right.
        std::string left = f.value.empty() ? std::string(f.name) : fmt::format("{} {}", f.name, f.value);
        out += fmt::format("  {:<24} {}\n", left, f.help);
    }
    out +=
        "\nexit codes: 0 normal end, 2 bad command line or script, 1 anything unexpected.\n"
        "Progress lives in $XDG_DATA_HOME/vantrell/ (default ~/.local/share/vantrell/).\n";
    return out;
}

}  // namespace vantrell
