/*
 * Turns a folder and a short name into a file path, then loads text or PNG pictures through the
 * bound engine. Named lookups go through Resolve first, while the free textures come from a folder
 * listing and meet the named ones in LoadTexture. Failures come back as an empty optional, null
 * pointer or empty list, so callers must check the result. MakeList needs no engine.
 */
#include "data/ResourcesManager.h"

#include <filesystem>

#include "data/SlashList.h"
#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/host/Resources.h"
#include "engine/render/PngFile.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"

namespace vantrell {

namespace {
constexpr std::string_view kDataMissing = "加载资源没成功，请检查路径：";
constexpr std::string_view kResourceMissing = "资源加载错误：";
}  // namespace

// The function-local static is built on the first call and lives until the program exits, so
// callers must not delete the pointer.
ResourcesManager* ResourcesManager::Instance() {
    static ResourcesManager manager;
    return &manager;
}

std::optional<std::string> ResourcesManager::Resolve(std::string_view folder, std::string_view name,
                                                     std::initializer_list<std::string_view> extensions,
                                                     std::string_view message) const {
    std::string path = fmt::format("{}/{}", folder, name);
    // The name is checked on its own too: "Config" + "/etc/x" would otherwise pass as relative.
    if (engine_ && Resources::IsSafeRelativePath(name) && Resources::IsSafeRelativePath(path)) {
        const Resources& resources = engine_->resources();
        // The bare path wins over the extended ones. Extensions are appended, not swapped: "level"
        // in Config tries Config/level, then Config/level.xml, then Config/level.txt.
        if (resources.Exists(path)) return path;
        for (std::string_view ext : extensions) {
            std::string withExt = path + std::string(ext);
            if (resources.Exists(withExt)) return withExt;
        }
    }
    Log::Errorf("{}{}", message, Printable(path, 200));
    return std::nullopt;
}

std::optional<std::string> ResourcesManager::LoadDataAsset(std::string_view panelPath,
                                                           std::string_view panelName) const {
    std::optional<std::string> path = Resolve(panelPath, panelName, {".xml", ".txt"}, kDataMissing);
    if (!path) return std::nullopt;
    // engine_ needs no check here, because Resolve yields a path only when an engine is bound.
    std::optional<std::string> text = engine_->resources().LoadText(*path);
    if (!text) Log::Errorf("{}{}", kDataMissing, Printable(fmt::format("{}/{}", panelPath, panelName), 200));
    return text;
}

std::optional<std::string> ResourcesManager::GetDataAsset(std::string_view dataName) const {
    return LoadDataAsset(dataPath, dataName);
}

std::shared_ptr<Texture> ResourcesManager::GetTex(std::string_view targetPath) const {
    std::optional<std::string> path = Resolve(levelTexPath, targetPath, {".png"}, kResourceMissing);
    if (!path) return nullptr;
    return LoadTexture(*path);
}

std::vector<std::shared_ptr<Texture>> ResourcesManager::GetFreeTextures() const {
    std::optional<std::vector<std::string>> files;
    if (engine_) files = engine_->resources().ListFiles(freeTexPath);
    // No bound engine and a failed listing both end here; a folder listed as empty gives an empty
    // result without an error line.
    if (!files) {
        Log::Errorf("{}{}", kResourceMissing, freeTexPath);
        return {};
    }
    std::vector<std::shared_ptr<Texture>> textures;
    for (const std::string& file : *files) {
        // The comparison is case-sensitive, so "a.PNG" is skipped.
        if (std::filesystem::path(file).extension() != ".png") continue;
        // A picture that fails to load is left out and the rest still load, so the result can be
        // shorter than the listing.
        if (std::shared_ptr<Texture> tex = LoadTexture(file)) textures.push_back(std::move(tex));
    }
    return textures;
}

void ResourcesManager::preLoadTexture() const { GetFreeTextures(); }

std::shared_ptr<Texture> ResourcesManager::LoadTexture(const std::string& relativePath) const {
    std::optional<std::string> full = engine_ ? engine_->resources().FullPath(relativePath) : std::nullopt;
    // An empty Image stands for a missing path too, so one check below covers both cases.
    Image picture = full ? PngFile::Read(*full) : Image{};
    if (picture.empty()) {
        Log::Errorf("{}{}", kResourceMissing, Printable(relativePath, 200));
        return nullptr;
    }
    // The texture is named after the file without folder or extension: "Tex/rope.png" becomes
    // "rope".
    auto tex = Texture::Create(std::filesystem::path(relativePath).stem().string(), picture.width, picture.height);
    if (!tex->SetPixels(std::move(picture.rgba))) return nullptr;
    return tex;
}

std::vector<int> ResourcesManager::MakeList(std::string_view listStr) {
    if (listStr.empty()) return {};
    std::vector<int> list;
    for (std::string_view part : SlashList::Split(listStr)) {
        std::optional<int> value = SlashList::ParseInt(part);
        if (!value) {
            Log::Errorf("MakeList: \"{}\" is not a slash list of decimal integers", Printable(listStr));
            // One bad part discards the numbers already read: "3/x/12" gives an empty list, not 3
            // alone.
            return {};
        }
        list.push_back(*value);
    }
    return list;
}

}  // namespace vantrell
