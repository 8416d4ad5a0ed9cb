/*
 * Turns the text of a script into checked commands in time order, or into one message about the
 * first fault. Load reads the file and hands its text to Parse, which drops each line's comment,
 * reads the time and the command name, and leaves the arguments to ReadCommand. ReadCommand and
 * its helpers return an error text, empty when all is well, and Parse puts file and line in front.
 * Words are views into the script's text, so what a command keeps is copied into its own strings.
 */
#include "app/InputScript.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "app/AppOptions.h"
#include "app/NumberText.h"
#include "engine/core/Printable.h"

namespace vantrell {

namespace {

constexpr int kMaxTouches = 10;

// A word of the script as a message shows it: readable, and short however long the line.
std::string Shown(std::string_view word) { return Printable(word, 40); }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The line without its comment.
std::string_view StripComment(std::string_view line) {
    // A '#' inside a word stays: "click Shop/Item#2" is kept whole, while "tap # centre" is cut to
    // "tap ".
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || IsSpace(line[i - 1]))) return line.substr(0, i);
    return line;
}

// Splits off the first word; `rest` keeps what follows, leading spaces removed.
std::string_view NextWord(std::string_view& rest) {
    rest = Trim(rest);
    std::size_t end = 0;
    while (end < rest.size() && !IsSpace(rest[end])) ++end;
    std::string_view word = rest.substr(0, end);
    // Trimming both ends also drops trailing spaces, while runs of spaces between later words
    // survive.
    rest = Trim(rest.substr(end));
    return word;
}

std::vector<std::string_view> Words(std::string_view rest) {
    std::vector<std::string_view> out;
    while (!Trim(rest).empty()) out.push_back(NextWord(rest));
    return out;
}

bool IsMethodName(std::string_view s) {
    if (s.empty() || (s[0] >= '0' && s[0] <= '9')) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// Reads the optional "x y" of press and tap; returns what is wrong, or "".
std::string ReadPosition(std::string_view command, const std::vector<std::string_view>& args,
                         ScriptCommand& out) {
    // No arguments is no fault: the position stays unset, and the script player then uses the
    // canvas centre.
    if (args.empty()) return {};
    if (args.size() != 2)
        return fmt::format("{} takes either no position or two numbers x y, not {} argument{}", command,
                           args.size(), args.size() == 1 ? "" : "s");
    auto x = ParseDecimal(args[0]);
    auto y = ParseDecimal(args[1]);
    if (!x) return fmt::format("{}: x \"{}\" is not a number", command, Shown(args[0]));
    if (!y) return fmt::format("{}: y \"{}\" is not a number", command, Shown(args[1]));
    // The edges count as inside, so x = 0 and x = kCanvasWidth both pass.
    if (*x < 0 || *x > AppOptions::kCanvasWidth || *y < 0 || *y > AppOptions::kCanvasHeight)
        return fmt::format("{}: ({}, {}) is outside the {} x {} canvas", command, args[0], args[1],
                           AppOptions::kCanvasWidth, AppOptions::kCanvasHeight);
    out.position = Vector2(float(*x), float(*y));
    return {};
}

std::string NoArguments(std::string_view command, const std::vector<std::string_view>& args) {
    if (args.empty()) return {};
    return fmt::format("{} takes no arguments (found \"{}\")", command, Shown(args[0]));
}

// Reads the command and its arguments; returns what is wrong, or "".
std::string ReadCommand(std::string_view name, std::string_view rest, ScriptCommand& out) {
    using Kind = ScriptCommand::Kind;
    // Handled before the split into words, because its argument is the rest of the line with inner
    // spaces intact: "native OnText a  b" gives target "OnText" and arg "a  b".
    if (name == "native") {
        out.kind = Kind::Native;
        out.target = std::string(NextWord(rest));
        if (out.target.empty()) return "native needs a method name";
        if (!IsMethodName(out.target)) return fmt::format("native: \"{}\" is not a method name", Shown(out.target));
        out.arg = std::string(rest);
        return {};
    }
    auto args = Words(rest);
    if (name == "press") {
        out.kind = Kind::Press;
        return ReadPosition(name, args, out);
    }
    if (name == "tap") {
        out.kind = Kind::Tap;
        return ReadPosition(name, args, out);
    }
    if (name == "release") {
        out.kind = Kind::Release;
        return NoArguments(name, args);
    }
    if (name == "quit") {
        out.kind = Kind::Quit;
        return NoArguments(name, args);
    }
    if (name == "touches") {
        out.kind = Kind::Touches;
        if (args.size() != 1) return "touches takes one whole number N";
        auto n = ParseInteger(args[0]);
        if (!n) return fmt::format("touches: \"{}\" is not a whole number", Shown(args[0]));
        // Checked while still 64 bits wide, so the narrowing to int below cannot change the value.
        if (*n < 0 || *n > kMaxTouches) return fmt::format("touches: {} is not between 0 and {}", *n, kMaxTouches);
        out.touches = int(*n);
        return {};
    }
    if (name == "click") {
        out.kind = Kind::Click;
        if (args.size() != 1) return "click takes one Panel/ButtonName";
        std::string_view path = args[0];
        auto slash = path.find('/');
        // Exactly one slash with text on both sides: "Shop/Buy" passes, while "/Buy", "Shop/" and
        // "Shop/Row/Buy" do not.
        if (slash == std::string_view::npos || slash == 0 || slash + 1 == path.size() ||
            path.find('/', slash + 1) != std::string_view::npos)
            return fmt::format("click: \"{}\" is not Panel/ButtonName", Shown(path));
        out.target = std::string(path);
        return {};
    }
    return fmt::format("unknown command \"{}\" (press, release, tap, touches, click, native, quit)", Shown(name));
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string_view fileName,
                                              std::string& error) {
    InputScript script;
    // A byte-order mark is an editor's habit, not part of the first line.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int lineNo = 0;
    double previous = 0;
    // The second condition gives empty text one pass as a blank line, which yields a script with
    // no commands. A newline at the very end starts no further line.
    while (!text.empty() || lineNo == 0) {
        auto nl = text.find('\n');
        // On a last line without a newline `nl` is npos, and substr takes all that remains. A '\r'
        // before the newline goes with the trimming below.
        std::string_view raw = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        ++lineNo;
        // Sets the caller's `error` and gives nullopt, so `return fault(...)` both reports and
        // leaves Parse.
        auto fault = [&](std::string what) {
            error = fmt::format("{}:{}: {}", fileName, lineNo, what);
            return std::nullopt;
        };
        std::string_view rest = Trim(StripComment(raw));
        if (rest.empty()) continue;
        std::string_view timeWord = NextWord(rest);
        auto t = ParseDecimal(timeWord);
        if (!t) return fault(fmt::format("\"{}\" is not a time in seconds", Shown(timeWord)));
        if (*t < 0) return fault(fmt::format("time {} is negative", Shown(timeWord)));
        if (*t > AppOptions::kMaxSeconds)
            return fault(fmt::format("time {} is beyond a year of game time (at most {:.0f} s)", Shown(timeWord),
                                     AppOptions::kMaxSeconds));
        // Equal times are allowed and keep their file order. The script player relies on this
        // order, as it stops at the first command not yet due.
        if (*t < previous)
            return fault(fmt::format("time {} is earlier than the line before ({})", Shown(timeWord), previous));
        std::string_view name = NextWord(rest);
        if (name.empty()) return fault(fmt::format("a command is missing after the time {}", Shown(timeWord)));
        ScriptCommand command;
        command.time = *t;
        command.line = lineNo;
        if (auto what = ReadCommand(name, rest, command); !what.empty()) return fault(std::move(what));
        previous = *t;
        script.commands_.push_back(std::move(command));
    }
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    std::error_code ec;
    // Tested first because on some systems a folder opens as a stream and fails only when read.
    // With `ec` a failed test does not throw; it counts as "not a folder".
    if (std::filesystem::is_directory(path, ec)) {
        error = fmt::format("{}: is a folder, not a script", path);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("{}: cannot read the script", path);
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file sets the fail state on `text`, not on `in`, so it goes on to Parse as an empty
    // script.
    text << in.rdbuf();
    if (in.bad()) {
        error = fmt::format("{}: cannot read the script", path);
        return std::nullopt;
    }
    return Parse(text.str(), path, error);
}

std::optional<double> InputScript::QuitTime() const {
    // Times never decrease along the list, so the first quit found is also the earliest.
    for (auto& c : commands_)
        if (c.kind == ScriptCommand::Kind::Quit) return c.time;
    return std::nullopt;
}

}  // namespace vantrell
