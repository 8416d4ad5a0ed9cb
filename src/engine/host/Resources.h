#pragma once
// Shipped resources by relative path under the assets folder. Absolute paths and `..` segments
// are refused with an error line, so no name reaches outside the assets.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrell {

class Resources {
public:
    explicit Resources(std::string root) : root_(std::move(root)) {}
    const std::string& Root() const { return root_; }
    // Whether a relative path is acceptable (not empty, not absolute, no `..` segment).
    static bool IsSafeRelativePath(std::string_view path);
    // Reads the whole file as text; nullopt (with an error line for refused paths) on failure.
    std::optional<std::string> LoadText(std::string_view relativePath) const;
    // Full path of a resource, or nullopt when the path is refused.
    std::optional<std::string> FullPath(std::string_view relativePath) const;
    // Whether a regular file exists at an acceptable relative path (no error line either way).
    bool Exists(std::string_view relativePath) const;
    // Relative paths of the regular files directly inside a folder, sorted; nullopt when the
    // path is refused or is not a folder.
    std::optional<std::vector<std::string>> ListFiles(std::string_view relativeFolder) const;

private:
    std::string root_;
};

}  // namespace vantrell
