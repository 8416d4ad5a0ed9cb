#include "data/ResourcesManager.h"

#include "data/SlashList.h"
#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/host/Resources.h"
#include "engine/scene/Engine.h"

namespace vantrell {

namespace {
constexpr std::string_view kDataMissing = "加载资源没成功，请检查路径：";
constexpr std::string_view kResourceMissing = "资源加载错误：";
}  // namespace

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
    std::optional<std::string> text = engine_->resources().LoadText(*path);
    if (!text) Log::Errorf("{}{}", kDataMissing, Printable(fmt::format("{}/{}", panelPath, panelName), 200));
    return text;
}

std::optional<std::string> ResourcesManager::GetDataAsset(std::string_view dataName) const {
    return LoadDataAsset(dataPath, dataName);
}

std::optional<std::string> ResourcesManager::GetTex(std::string_view targetPath) const {
    std::optional<std::string> path = Resolve(levelTexPath, targetPath, {".png"}, kResourceMissing);
    if (!path) return std::nullopt;
    return engine_->resources().FullPath(*path);
}

std::vector<std::string> ResourcesManager::GetFreeTextures() const {
    std::optional<std::vector<std::string>> files;
    if (engine_) files = engine_->resources().ListFiles(freeTexPath);
    if (!files) {
        Log::Errorf("{}{}", kResourceMissing, freeTexPath);
        return {};
    }
    std::vector<std::string> paths;
    for (const std::string& file : *files)
        if (std::optional<std::string> full = engine_->resources().FullPath(file)) paths.push_back(*full);
    return paths;
}

void ResourcesManager::preLoadTexture() const { GetFreeTextures(); }

std::optional<std::string> ResourcesManager::GetTEffectPrefab(std::string_view targetPath) const {
    std::optional<std::string> path = Resolve(toolLineEffectPath, targetPath, {}, kResourceMissing);
    if (!path) return std::nullopt;
    return engine_->resources().FullPath(*path);
}

std::optional<std::string> ResourcesManager::GetMusicPrefab(std::string_view targetPath) const {
    std::optional<std::string> path = Resolve(musicPath, targetPath, {".ogg", ".wav"}, kResourceMissing);
    if (!path) return std::nullopt;
    return engine_->resources().FullPath(*path);
}

std::vector<int> ResourcesManager::MakeList(std::string_view listStr) {
    if (listStr.empty()) return {};
    std::vector<int> list;
    for (std::string_view part : SlashList::Split(listStr)) {
        std::optional<int> value = SlashList::ParseInt(part);
        if (!value) {
            Log::Errorf("MakeList: \"{}\" is not a slash list of decimal integers", Printable(listStr));
            return {};
        }
        list.push_back(*value);
    }
    return list;
}

}  // namespace vantrell
