// Saved progress: any stored values under the keys the game reads, then the game's own
// start-up and the skin panel's list loading, and a relaunch. Input lines give the keys in
// order ("GameMainData", "Skin_SelectedID", "Cloth_LockInfoID", "Rope_LockInfoID", "Music",
// "FirstGame"); a missing line leaves its key absent and a line starting with '=' stores an
// integer entry instead of text. A seventh line "C/R" gives the catalogue sizes.
//
// Whatever was stored: the ownership lists cover their catalogue, the selected skins are
// among the skins there are, and once the game has written its values back a relaunch reads
// exactly what it had in memory, so nothing the game saved is ever lost or changed on the way.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/GameData.h"
#include "data/StringManager.h"
#include "engine/host/PreferenceStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "FuzzCheck.h"

using namespace vantrell;

namespace {

const std::string_view kKeys[] = {StringManager::GameMainData,      StringManager::SkinSelectedID,
                                  StringManager::ClothLockedInfoID, StringManager::RopeLockedInfoID,
                                  StringManager::Music,             StringManager::FirstPlayGame};

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        lines.push_back(text.substr(0, nl));
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
    return lines;
}

int Number(std::string_view text, int fallback) {
    int value = fallback;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

GameData* Launch(Engine& engine) {
    GameObject* o = engine.CreateObject("GameData");
    o->SetActive(false);
    GameData* g = o->AddComponent<GameData>();
    g->isTest = true;
    o->SetActive(true);
    return g;
}

struct Snapshot {
    int score, coins, cloth, rope, first;
    bool music, sound, shake;
    std::vector<int> cloths, ropes;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(GameData& g) {
    return {g.Score(),        g.CoinAllNum(),          g.CurrentClothId(), g.CurrentRopeId(), g.IsFirstPlayGame(),
            g.IsCanPlayBgm(), g.IsCanPlaySounEffect(), g.IsCanShake(),     g.Cloth_lock_list(), g.Rope_lock_list()};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string_view> lines = Lines(std::string_view(reinterpret_cast<const char*>(data), size));
    Engine engine;
    engine.SetStore(MakeMemoryStore());
    PreferenceStore& store = engine.store();
    for (std::size_t i = 0; i < lines.size() && i < std::size(kKeys); ++i) {
        if (lines[i].starts_with('=')) store.SetInt(kKeys[i], Number(lines[i].substr(1), 0));
        else store.SetString(kKeys[i], lines[i]);
    }
    int clothCount = 8, ropeCount = GameData::kRopeSkinCount;
    if (lines.size() > 6) {
        std::string_view counts = lines[6];
        std::size_t slash = counts.find('/');
        // Small, and now and then none at all: catalogues that failed to load.
        clothCount = Number(counts.substr(0, slash), 8) % 40;
        if (slash != std::string_view::npos) ropeCount = Number(counts.substr(slash + 1), 10) % 40;
    }

    GameData* g = Launch(engine);
    FUZZ_CHECK(g == GameData::Instance(), "the keeper is not the instance");
    std::vector<int>& cloths = g->AnalysisClothLockData(clothCount);
    std::vector<int>& ropes = g->AnalysisRopeLockData(ropeCount);
    if (clothCount > 0) {
        FUZZ_CHECK(cloths.size() >= std::size_t(clothCount), "%zu cloth entries for %d cloths", cloths.size(),
                   clothCount);
    } else {
        FUZZ_CHECK(cloths.empty(), "a cloth list for no catalogue");
    }
    if (ropeCount > 0) {
        FUZZ_CHECK(ropes.size() >= std::size_t(ropeCount), "%zu rope entries for %d ropes", ropes.size(), ropeCount);
    } else {
        FUZZ_CHECK(ropes.empty(), "a rope list for no catalogue");
    }
    FUZZ_CHECK(g->IsFirstPlayGame() == 0 || g->IsFirstPlayGame() == 1, "first-run flag %d", g->IsFirstPlayGame());
    FUZZ_CHECK(g->CurrentRopeId() >= 0 && g->CurrentRopeId() < GameData::kRopeSkinCount, "rope %d",
               g->CurrentRopeId());
    FUZZ_CHECK(g->CurrentClothId() >= 0, "cloth %d", g->CurrentClothId());
    if (clothCount > 0 && ropeCount > 0) {
        g->CheckSelectedSkinIds(clothCount, ropeCount);
        FUZZ_CHECK(g->CurrentClothId() < clothCount && g->CurrentRopeId() < ropeCount, "selected %d/%d of %d/%d",
                   g->CurrentClothId(), g->CurrentRopeId(), clothCount, ropeCount);
    }

    // The game writes every key back through its own setters, then the player comes back.
    g->SetScore(g->Score());
    g->SetCoinAllNum(g->CoinAllNum());
    g->SetCurrentClothId(g->CurrentClothId());
    g->SetCurrentRopeId(g->CurrentRopeId());
    if (!cloths.empty()) g->SetCloth_lock_list(cloths);
    if (!ropes.empty()) g->SetRope_lock_list(ropes);
    g->SaveMusicData();
    g->SetIsFirstPlayGame(g->IsFirstPlayGame());
    Snapshot before = Take(*g);
    engine.Destroy(g->gameObject());

    GameData* again = Launch(engine);
    again->AnalysisClothLockData(clothCount);
    again->AnalysisRopeLockData(ropeCount);
    FUZZ_CHECK(Take(*again) == before, "a relaunch read other values than the game had written");
    return 0;
}
