#pragma once
// Loads the window module (see WindowBackends.h) the first time its backends are asked for, so
// a run that never opens a window or draws a picture never maps the window's libraries. The
// module is looked for beside the program only, found through /proc/self/exe: never through
// the current folder, the library path or the environment, so nothing outside the install
// chooses what code the program runs.
#include <memory>
#include <string>

#include "app/desktop/WindowBackends.h"

namespace vantrell {

class WindowModule {
public:
    static constexpr const char* kFileName = "vantrell-window.so";

    WindowModule() = default;
    ~WindowModule();
    WindowModule(const WindowModule&) = delete;
    WindowModule& operator=(const WindowModule&) = delete;

    // The module's backends, loaded on the first call; null when the module is missing or
    // cannot be loaded, with the reason in `why` (every call gives the same answer).
    WindowBackends* Backends(std::string* why = nullptr);

private:
    void Load();

    bool tried_ = false;
    void* handle_ = nullptr;
    std::unique_ptr<WindowBackends> backends_;
    std::string failure_;
};

}  // namespace vantrell
