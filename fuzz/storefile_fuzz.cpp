// The store file on disk, which a full disk, a bad copy or another program may have left in
// any state: any bytes as prefs.sqlite, then the game's start-up on it. The store always
// opens (the file itself, a fresh one after moving a damaged file aside, or memory when
// neither works), a damaged file is kept aside byte for byte, and what the game saves from
// then on reads back.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "data/GameData.h"
#include "engine/host/PreferenceStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "FuzzCheck.h"

using namespace vantrell;
namespace fs = std::filesystem;

namespace {

fs::path Folder() {
    static const fs::path folder = [] {
        std::error_code ec;
        fs::path base = fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm")
                                                                                         : fs::temp_directory_path();
        return base / ("vantrell-fuzz-storefile-" + std::to_string(getpid()));
    }();
    return folder;
}

struct Cleanup {
    ~Cleanup() {
        std::error_code ec;
        fs::remove_all(Folder(), ec);
    }
};

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietLog();
    Folder();  // made first, so it is still there when the cleanup runs at exit
    static Cleanup cleanup;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path dir = Folder();
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    const fs::path path = dir / "prefs.sqlite";
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));

    {
        Engine engine;
        engine.SetStore(OpenPreferenceStore(path.string()));
        GameObject* o = engine.CreateObject("GameData");
        o->SetActive(false);
        GameData* g = o->AddComponent<GameData>();
        g->isTest = true;
        o->SetActive(true);
        g->AnalysisClothLockData(8);
        g->SetScore(g->Score() + 1);
        FUZZ_CHECK(engine.store().GetString("GameMainData") == fmt::format("{}/{}", g->Score(), g->CoinAllNum()),
                   "a save did not read back");
    }

    // Whatever was set aside is the file as it was found.
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("prefs.sqlite.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
            FUZZ_CHECK(Read(entry.path()) == bytes, "the damaged file was changed when set aside");
    }
    return 0;
}
