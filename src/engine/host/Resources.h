#pragma once
// Shipped resources by relative path under the assets folder. Absolute paths and `..` segments
// are refused with an error line, so no name reaches outside the assets. The files are read
// from a folder: the assets next to the program on the desktop, the files packaged with the
// page in a browser (which the runtime presents as a folder too); a platform with another kind
// of package overrides the reading operations.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrell {

class Resources {
public:
    // The font file the labels are drawn with: it has the Chinese glyphs.
    static constexpr const char* kTextFont = "wqy-microhei.ttc";

    explicit Resources(std::string root) : root_(std::move(root)) {}
    virtual ~Resources() = default;
    const std::string& Root() const { return root_; }
    // Whether a relative path is acceptable (not empty, not absolute, no `..` segment).
    static bool IsSafeRelativePath(std::string_view path);
    // Reads the whole file as text; nullopt (with an error line for refused paths) on failure.
    virtual std::optional<std::string> LoadText(std::string_view relativePath) const;
    // Full path of a resource, or nullopt when the path is refused.
    virtual std::optional<std::string> FullPath(std::string_view relativePath) const;
    // Whether a regular file exists at an acceptable relative path (no error line either way).
    virtual bool Exists(std::string_view relativePath) const;
    // Relative paths of the regular files directly inside a folder, sorted; nullopt when the
    // path is refused or is not a folder.
    virtual std::optional<std::vector<std::string>> ListFiles(std::string_view relativeFolder) const;

    // A font file by name: one shipped under Fonts/, else an installed one (FindSystemFont).
    std::optional<std::string> FindFont(std::string_view fileName) const;
    // An installed font by file name, looked for under fonts/ of the user's and the system's
    // data folders (XDG_DATA_HOME, XDG_DATA_DIRS); nullopt when there is none.
    static std::optional<std::string> FindSystemFont(std::string_view fileName);

private:
    std::string root_;
};

}  // namespace vantrell
