#pragma once
// A timed input script: one command a line, "<seconds> <command> [args]", '#' starting a
// comment (at the start of a line or after a space, so a '#' inside a word is kept). Times
// never decrease. Commands:
//   press [x y]        finger down (pixels of the 720 x 1280 canvas, origin top left; centre
//                      when left out)
//   release            finger up
//   tap [x y]          press, and release one frame later
//   touches N          count of fingers down
//   click Panel/Name   press and release at the centre of that widget, found depth-first
//                      under the panel
//   native Method [rest of the line]   an answer of the native part, delivered by name
//   quit               the frame at this time is the last one
// Any fault stops the run before it starts, with "FILE:LINE: what is wrong".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ScriptCommand.h"

namespace vantrell {

class InputScript {
public:
    // Reads a script's text; `fileName` only names it in messages. On a fault returns nullopt
    // and sets `error`.
    static std::optional<InputScript> Parse(std::string_view text, std::string_view fileName,
                                            std::string& error);
    // Reads the file at `path`; an unreadable file is a fault like a bad line.
    static std::optional<InputScript> Load(const std::string& path, std::string& error);

    const std::vector<ScriptCommand>& commands() const { return commands_; }
    // Time of the first quit, if the script has one.
    std::optional<double> QuitTime() const;
    // Time of the last command (0 for an empty script).
    double LastTime() const { return commands_.empty() ? 0 : commands_.back().time; }

private:
    std::vector<ScriptCommand> commands_;
};

}  // namespace vantrell
