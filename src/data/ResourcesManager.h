#pragma once
// The small resource layer under the catalogues: paths are built from fixed folders and a name,
// loaded through the engine's resources, and a resource that cannot be had is reported with an
// error line ending in its path. Created on first use of Instance(); it reads the resources of
// the engine bound to it (GameData binds its own engine when it wakes).
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrell {

class Engine;
class Texture;

class ResourcesManager {
public:
    static ResourcesManager* Instance();

    const std::string freeTexPath = "Tex";
    const std::string levelTexPath = "Tex";
    const std::string dataPath = "Config";
    const std::string toolLineEffectPath = "Prefab/effectPrefab";
    const std::string musicPath = "Prefab/MusicPrefab";

    // The engine whose resources are read. Unbind only forgets `engine` if it is the bound one,
    // so an engine going away never unbinds another.
    void Bind(Engine* engine) { engine_ = engine; }
    void Unbind(Engine* engine) {
        if (engine_ == engine) engine_ = nullptr;
    }
    Engine* BoundEngine() const { return engine_; }

    // Text resources; a name may leave out its extension (".xml", ".txt").
    std::optional<std::string> LoadDataAsset(std::string_view panelPath, std::string_view panelName) const;
    std::optional<std::string> GetDataAsset(std::string_view dataName) const;
    // Textures, read from PNG files (a name may leave out ".png"); none, with the error line,
    // when the file is missing or is no picture. The folder of free textures gives every PNG in
    // it, in name order. Effect templates and audio clips are made in code by the scenes, so
    // there is nothing to load from their folders.
    std::shared_ptr<Texture> GetTex(std::string_view targetPath) const;
    std::vector<std::shared_ptr<Texture>> GetFreeTextures() const;
    void preLoadTexture() const;

    // A slash list of decimal integers ("3/0/12"); the empty text gives the empty list, and a
    // part that is not a number gives the empty list with an error line.
    static std::vector<int> MakeList(std::string_view listStr);

private:
    ResourcesManager() = default;
    // The relative path of the resource folder/name (trying each extension after the bare
    // name), or nullopt with `message` and the path in the error log. Names that are absolute
    // or climb with ".." are refused the same way.
    std::optional<std::string> Resolve(std::string_view folder, std::string_view name,
                                       std::initializer_list<std::string_view> extensions,
                                       std::string_view message) const;

    // The texture in the PNG file at a relative resource path, or none with the error line.
    std::shared_ptr<Texture> LoadTexture(const std::string& relativePath) const;

    Engine* engine_ = nullptr;
};

}  // namespace vantrell
