#pragma once
// Scratch folders and whole-file reads for the tests that work on real files.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <fmt/format.h>

namespace vantrell::testfiles {

namespace fs = std::filesystem;

// A fresh folder, removed with everything in it (even what a test made read-only) when it goes.
class TempDir {
public:
    enum class Where { Disk, MemoryIfAvailable };
    explicit TempDir(Where where = Where::Disk) {
        static int counter = 0;
        std::error_code ec;
        fs::path base = fs::temp_directory_path();
        // Tests that write thousands of commits run faster in memory.
        if (where == Where::MemoryIfAvailable && fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0)
            base = "/dev/shm";
        path_ = base / fmt::format("vantrell-test-{}-{}", getpid(), counter++);
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        for (auto& entry : fs::recursive_directory_iterator(path_, ec))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    const fs::path& Path() const { return path_; }
    std::string Write(const std::string& name, const std::string& text) const {
        std::ofstream(path_ / name, std::ios::binary) << text;
        return *this / name;
    }

private:
    fs::path path_;
};

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace vantrell::testfiles
