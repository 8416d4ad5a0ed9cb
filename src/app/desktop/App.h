#pragma once
namespace vantrell {
// Parses the command line and runs the game (window, or headless with --headless).
int RunApp(int argc, char** argv);
}  // namespace vantrell
