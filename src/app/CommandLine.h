#pragma once
// Reads the command line into AppOptions. A bad command line is reported with one clear line
// (the app exits with code 2); nothing is started.
#include <string>
#include <string_view>
#include <vector>

#include "app/AppOptions.h"

namespace vantrell {

class CommandLine {
public:
    // argv[0] is the program name and is skipped.
    static CommandLine Parse(int argc, const char* const* argv);
    // The arguments after the program name.
    static CommandLine Parse(const std::vector<std::string>& args);

    bool ok() const { return error_.empty(); }
    // What is wrong, e.g. "--seed: \"x\" is not a whole number"; empty when ok().
    const std::string& error() const { return error_; }
    const AppOptions& options() const { return options_; }

    // The --help text.
    static std::string Usage();

private:
    AppOptions options_;
    std::string error_;
};

}  // namespace vantrell
