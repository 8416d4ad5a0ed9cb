#include "app/desktop/WindowModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Printable.h"

namespace vantrell {

namespace fs = std::filesystem;

WindowModule::~WindowModule() {
    backends_.reset();
    // The code stays mapped (the module was opened with RTLD_NODELETE): the libraries it brought
    // in leave exit and thread handlers behind that point into them.
    if (handle_) dlclose(handle_);
}

WindowBackends* WindowModule::Backends(std::string* why) {
    if (!tried_) {
        tried_ = true;
        Load();
    }
    if (!backends_ && why) *why = failure_;
    return backends_.get();
}

void WindowModule::Load() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        failure_ = fmt::format("the window module cannot be found: the program's own path is unknown ({})",
                               ec.message());
        return;
    }
    const fs::path path = exe.parent_path() / kFileName;
    if (!fs::is_regular_file(path, ec)) {
        failure_ = fmt::format("the window module is missing (no {} beside the program)", Printable(path.string(), 200));
        return;
    }
    // Every symbol is bound now, so a module that does not fit this program fails here, with
    // the loader's reason, and never in the middle of a frame.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle_) {
        const char* error = dlerror();
        failure_ = fmt::format("the window module could not be loaded ({})", Printable(error ? error : "no reason given", 300));
        return;
    }
    using Entry = WindowBackends* (*)(int);
    auto entry = reinterpret_cast<Entry>(dlsym(handle_, WindowBackends::kEntryPoint));
    if (!entry) {
        failure_ = fmt::format("the window module {} has no entry point {}", Printable(path.string(), 200),
                               WindowBackends::kEntryPoint);
        return;
    }
    backends_.reset(entry(WindowBackends::kVersion));
    if (!backends_)
        failure_ = fmt::format("the window module {} was built for another version of the program",
                               Printable(path.string(), 200));
}

}  // namespace vantrell
