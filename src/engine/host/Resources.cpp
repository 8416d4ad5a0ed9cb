/*
 * Turns relative names into files under one root folder and reads or lists them. LoadText, Exists
 * and ListFiles first ask FullPath, and a name it refuses is not looked for on disk. The file
 * checks and folder walks report through an error_code, so a missing file or folder ends in an
 * empty result. FindFont tries the shipped fonts, then the installed ones.
 */
#include "engine/host/Resources.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Printable.h"

namespace vantrell {

bool Resources::IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.find('\0') != std::string_view::npos) return false;
    // Both separators count, so a name written for another system cannot climb out either.
    if (path.front() == '/' || path.front() == '\\') return false;
    // The cast keeps isalpha defined for bytes above 127, which may be negative as plain char.
    if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') return false;  // C:
    std::size_t start = 0;
    // Whole segments are compared: "a/../b" is refused when start is 2, while "a..b" passes. An
    // empty last segment, as in "a/", is harmless to substr because start then equals the size.
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> Resources::FullPath(std::string_view relativePath) const {
    if (!IsSafeRelativePath(relativePath)) return std::nullopt;
    return root_ + "/" + std::string(relativePath);
}

std::optional<std::string> Resources::LoadText(std::string_view relativePath) const {
    auto full = FullPath(relativePath);
    if (!full) {
        Log::Errorf("resources: refused the path \"{}\"", Printable(relativePath, 200));
        return std::nullopt;
    }
    std::error_code ec;
    // On some systems a folder opens as a stream, so the kind is checked first.
    if (!std::filesystem::is_regular_file(*full, ec)) return std::nullopt;
    std::ifstream in(*full, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // An empty file sets the fail bit on text, not on in, so it still loads as empty text.
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(text).str();
}

bool Resources::Exists(std::string_view relativePath) const {
    auto full = FullPath(relativePath);
    std::error_code ec;
    return full && std::filesystem::is_regular_file(*full, ec);
}

std::optional<std::vector<std::string>> Resources::ListFiles(std::string_view relativeFolder) const {
    auto full = FullPath(relativeFolder);
    std::error_code ec;
    if (!full || !std::filesystem::is_directory(*full, ec)) return std::nullopt;
    std::vector<std::string> files;
    for (std::filesystem::directory_iterator it(*full, ec), end; !ec && it != end; it.increment(ec)) {
        // Kept apart from ec, so an entry whose type cannot be read is skipped without ending the
        // walk.
        std::error_code typeError;
        if (it->is_regular_file(typeError))
            files.push_back(std::string(relativeFolder) + "/" + it->path().filename().string());
    }
    // A walk cut short gives nothing rather than a partial list.
    if (ec) return std::nullopt;
    // Folder order is unspecified; sorting gives callers a repeatable one.
    std::sort(files.begin(), files.end());
    return files;
}

std::optional<std::string> Resources::FindFont(std::string_view fileName) const {
    if (!IsSafeRelativePath(fileName)) return std::nullopt;
    std::string shipped = "Fonts/" + std::string(fileName);
    if (Exists(shipped)) return FullPath(shipped);
    return FindSystemFont(fileName);
}

std::optional<std::string> Resources::FindSystemFont(std::string_view fileName) {
    namespace fs = std::filesystem;
    if (!IsSafeRelativePath(fileName)) return std::nullopt;
    // The data folders of the base-directory rules, the user's first; relative entries are ignored.
    std::vector<fs::path> roots;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // A relative XDG_DATA_HOME counts as unset and falls through to the folder under HOME.
    if (dataHome && *dataHome && fs::path(dataHome).is_absolute()) roots.emplace_back(dataHome);
    else if (home && *home) roots.push_back(fs::path(home) / ".local" / "share");
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    std::string dirs = dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share";
    for (std::size_t start = 0; start <= dirs.size();) {
        // The last entry has no colon, so npos is cut to the size and the next start ends the
        // loop. The empty entry in "/a::/b" is not absolute and drops out.
        std::size_t end = std::min(dirs.find(':', start), dirs.size());
        fs::path dir = dirs.substr(start, end - start);
        if (dir.is_absolute()) roots.push_back(dir);
        start = end + 1;
    }
    for (const fs::path& root : roots) {
        std::error_code ec;
        fs::path fonts = root / "fonts";
        if (!fs::is_directory(fonts, ec)) continue;
        for (fs::recursive_directory_iterator it(fonts, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec)) {
            std::error_code typeError;
            // The first match wins, so the order of roots puts a user's font before a system one.
            if (it->path().filename() == fileName && it->is_regular_file(typeError)) return it->path().string();
        }
    }
    return std::nullopt;
}

}  // namespace vantrell
