// The skin catalogues: any bytes as the cloth and the rope catalogue file, read through the
// resource layer and the XML reader exactly as the skin panel reads them. Whatever the text,
// what reaches the maps is sound: ids are their keys and never negative, prices are never
// negative, and every entry has the kind of its catalogue. The document tree itself is walked
// too, so the parser's own output is checked on the same inputs.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

#include "data/DataManager.h"
#include "data/ResourcesManager.h"
#include "data/SkinCatalogueReader.h"
#include "engine/host/Resources.h"
#include "engine/host/XmlDocument.h"
#include "engine/scene/Engine.h"
#include "FuzzCheck.h"

using namespace vantrell;
namespace fs = std::filesystem;

namespace {

struct Assets {
    fs::path root;
    Engine engine;

    Assets() {
        // Two files are written per input: memory-backed when the system has it, disks are slow.
        std::error_code ec;
        fs::path base = fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm")
                                                                                         : fs::temp_directory_path();
        root = base / ("vantrell-fuzz-catalogue-" + std::to_string(getpid()));
        fs::create_directories(root / "Config");
        engine.SetResources(std::make_unique<Resources>(root.string()));
        ResourcesManager::Instance()->Bind(&engine);
    }
    ~Assets() {
        ResourcesManager::Instance()->Unbind(&engine);
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void Write(const char* name, std::string_view text) {
        std::ofstream(root / "Config" / name, std::ios::binary | std::ios::trunc).write(text.data(), text.size());
    }
};

Assets& TheAssets() {
    static Assets assets;
    return assets;
}

int Walk(const XmlNode& node, int depth) {
    FUZZ_CHECK(depth <= XmlDocument::kMaxDepth, "depth %d", depth);
    FUZZ_CHECK(node.line() >= 1, "line %d", node.line());
    FUZZ_CHECK(node.IsElement() == !node.name().empty(), "element without a name, or a named non-element");
    int count = 1;
    for (const XmlNode& child : node.children()) {
        FUZZ_CHECK(child.line() >= node.line(), "child at line %d before its parent at %d", child.line(), node.line());
        count += Walk(child, depth + 1);
    }
    return count;
}

void CheckCatalogue(const std::map<int, SkinData>& dic, bool rope) {
    for (const auto& [id, entry] : dic) {
        FUZZ_CHECK(id == entry.ID(), "key %d holds id %d", id, entry.ID());
        FUZZ_CHECK(id >= 0, "negative id %d", id);
        FUZZ_CHECK(entry.UnlockDiamondNum() >= 0, "negative price %d", entry.UnlockDiamondNum());
        FUZZ_CHECK(rope ? entry.SkinType() != 0 : entry.SkinType() == 0, "entry %d has SkinType %d", id,
                   entry.SkinType());
    }
    FUZZ_CHECK(SkinCatalogueReader::CountFromZero(dic) <= int(dic.size()), "count beyond the map");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietLog();
    TheAssets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);

    XmlDocument doc;
    bool parsed = doc.Parse(text);
    FUZZ_CHECK(parsed || !doc.error().empty(), "refused without a reason");
    FUZZ_CHECK(parsed || doc.nodes().empty(), "refused text left a tree behind");
    for (const XmlNode& node : doc.nodes()) Walk(node, 1);

    Assets& assets = TheAssets();
    assets.Write("SkinData.xml", text);
    assets.Write("RopeData.xml", text);
    DataManager::Reset();
    SkinDataManager& cloths = DataManager::m_SkinDataManager();
    RopeDataManager& ropes = DataManager::m_RopeDataManager();
    cloths.GetSkinData(0);
    ropes.GetSkinData(0);
    CheckCatalogue(cloths.m_SkinDataDic, false);
    CheckCatalogue(ropes.m_SkinDataDic, true);

    // Reading the same document again finds every id already there and changes nothing.
    std::size_t clothCount = cloths.m_SkinDataDic.size();
    cloths.LoadLevelData("SkinData", "SkinDatas", "SkinData", cloths.m_SkinDataDic);
    FUZZ_CHECK(cloths.m_SkinDataDic.size() == clothCount, "a second read added entries");
    return 0;
}
