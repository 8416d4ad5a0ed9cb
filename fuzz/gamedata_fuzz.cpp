// Saved progress: any stored values under the keys the game reads, then the game's own
// start-up and the skin panel's list loading, and a relaunch. Input lines give the keys in
// order ("GameMainData", "Skin_SelectedID", "Cloth_LockInfoID", "Rope_LockInfoID", "Music",
// "FirstGame"); a missing line leaves its key absent and a line starting with '=' stores an
// integer entry instead of text. A seventh line "C/R" gives the catalogue sizes.
//
// Whatever was stored: the ownership lists cover their catalogue, the selected skins are
// among the skins there are, and once the game has written its values back a relaunch reads
// exactly what it had in memory, so nothing the game saved is ever lost or changed on the way.
// A value in the very form the game writes is still there, unchanged, after the launch and the
// relaunch; one the game could not have written gets its line naming the key, and its text is
// kept aside before the game's own write replaces it.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/GameData.h"
#include "data/StringManager.h"
#include "engine/core/Log.h"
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

// How a stored value looks next to what the game writes. Good: exactly the game's own form.
// Bad: something the game reports (unreadable, the wrong count, or a value that makes no
// sense). Other: readable in a form the game does not write itself (a leading zero, extra parts
// it ignores, another kind of entry the store may read either way); neither check applies.
enum class Shape { Absent, Good, Bad, Other };

struct Entry {
    bool present = false;
    bool isInt = false;
    std::string text;
    int number = 0;
};

std::vector<std::string_view> Split(std::string_view text) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        std::size_t slash = text.find('/', start);
        parts.push_back(text.substr(start, slash == std::string_view::npos ? slash : slash - start));
        if (slash == std::string_view::npos) return parts;
        start = slash + 1;
    }
}

std::optional<int> Int(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool Canonical(std::string_view text) {
    std::optional<int> value = Int(text);
    return value && std::to_string(*value) == text;
}

std::optional<bool> Switch(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower == "true") return true;
    if (lower == "false") return false;
    return std::nullopt;
}

// Whether the stored list owns skin `id`, as far as the fuzz can tell without the game.
std::optional<bool> Owns(const Entry& list, int id) {
    if (id == 0) return true;
    if (!list.present) return false;
    if (list.isInt) return std::nullopt;
    std::vector<std::string_view> parts = Split(list.text);
    return std::size_t(id) < parts.size() && Int(parts[std::size_t(id)]) == 1;
}

Shape ShapeOf(std::size_t key, const Entry (&stored)[6], int clothCount, int ropeCount) {
    const Entry& e = stored[key];
    if (!e.present) return Shape::Absent;
    if (key == 5) {  // "FirstGame", an integer entry
        if (!e.isInt) return Shape::Other;
        return e.number == 0 || e.number == 1 ? Shape::Good : Shape::Bad;
    }
    if (e.isInt) return key == 2 || key == 3 ? Shape::Other : Shape::Bad;
    if (e.text.empty()) return Shape::Absent;
    std::vector<std::string_view> parts = Split(e.text);
    switch (key) {
        case 0: {  // "GameMainData"
            if (parts.size() != 2) return Shape::Bad;
            std::optional<int> best = Int(parts[0]), diamonds = Int(parts[1]);
            if (!best || !diamonds || *best < 0 || *diamonds < 0) return Shape::Bad;
            return Canonical(parts[0]) && Canonical(parts[1]) ? Shape::Good : Shape::Other;
        }
        case 1: {  // "Skin_SelectedID"
            if (parts.size() < 2) return Shape::Bad;
            std::optional<int> cloth = Int(parts[0]), rope = Int(parts[1]);
            if (!cloth || !rope || *cloth < 0 || *rope < 0 || *rope >= GameData::kRopeSkinCount) return Shape::Bad;
            std::optional<bool> clothOwned = Owns(stored[2], *cloth), ropeOwned = Owns(stored[3], *rope);
            if (clothOwned == false || ropeOwned == false) return Shape::Bad;
            bool good = clothOwned && ropeOwned && parts.size() == 2 && Canonical(parts[0]) && Canonical(parts[1]) &&
                        *cloth < clothCount && *rope < ropeCount;
            return good ? Shape::Good : Shape::Other;
        }
        case 2:
        case 3: {  // the ownership lists, read only for a catalogue
            int count = key == 2 ? clothCount : ropeCount;
            if (count <= 0) return Shape::Other;
            for (std::size_t i = 0; i < parts.size(); ++i) {
                std::optional<int> owned = Int(parts[i]);
                if (owned != 1 && (owned != 0 || i == 0)) return Shape::Bad;
            }
            bool good = parts.size() == std::size_t(count);
            for (std::string_view part : parts) good = good && (part == "0" || part == "1");
            return good ? Shape::Good : Shape::Other;
        }
        case 4: {  // "Music"
            if (parts.size() != 3) return Shape::Bad;
            bool good = true;
            for (std::string_view part : parts) {
                if (!Switch(part)) return Shape::Bad;
                good = good && (part == "True" || part == "False");
            }
            return good ? Shape::Good : Shape::Other;
        }
    }
    return Shape::Other;
}

bool Holds(const PreferenceStore& store, std::string_view key, const Entry& e) {
    return e.isInt ? store.GetInt(key) == e.number : store.GetString(key) == e.text;
}

// Whether a line begins by naming `key` (a stored text shown in another key's line may say anything).
bool Named(const LogCapture& log, std::string_view key) {
    std::string start = fmt::format("GameData: \"{}\" holds", key);
    for (const LogLine& line : log.Lines())
        if (line.level == LogLevel::Error && line.text.starts_with(start)) return true;
    return false;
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
    Entry stored[std::size(kKeys)];
    for (std::size_t i = 0; i < lines.size() && i < std::size(kKeys); ++i) {
        stored[i].present = true;
        if (lines[i].starts_with('=')) {
            stored[i].isInt = true;
            stored[i].number = Number(lines[i].substr(1), 0);
            store.SetInt(kKeys[i], stored[i].number);
        } else {
            stored[i].text = std::string(lines[i]);
            store.SetString(kKeys[i], lines[i]);
        }
    }
    int clothCount = 8, ropeCount = GameData::kRopeSkinCount;
    if (lines.size() > 6) {
        std::string_view counts = lines[6];
        std::size_t slash = counts.find('/');
        // Small, and now and then none at all: catalogues that failed to load.
        clothCount = Number(counts.substr(0, slash), 8) % 40;
        if (slash != std::string_view::npos) ropeCount = Number(counts.substr(slash + 1), 10) % 40;
    }

    std::optional<LogCapture> log(std::in_place);
    GameData* g = Launch(engine);
    FUZZ_CHECK(g == GameData::Instance(), "the keeper is not the instance");
    std::vector<int>& cloths = g->AnalysisClothLockData(clothCount);
    std::vector<int>& ropes = g->AnalysisRopeLockData(ropeCount);
    Shape shapes[std::size(kKeys)];
    for (std::size_t i = 0; i < std::size(kKeys); ++i) {
        shapes[i] = ShapeOf(i, stored, clothCount, ropeCount);
        if (shapes[i] == Shape::Bad) {
            FUZZ_CHECK(log->Contains(LogLevel::Error, "数据有误") && Named(*log, kKeys[i]),
                       "no line for the malformed %s", std::string(kKeys[i]).c_str());
        }
        if (shapes[i] == Shape::Good) {
            FUZZ_CHECK(!Named(*log, kKeys[i]), "a line for the sound %s", std::string(kKeys[i]).c_str());
            FUZZ_CHECK(Holds(store, kKeys[i], stored[i]), "the launch changed the sound %s",
                       std::string(kKeys[i]).c_str());
        }
    }
    log.reset();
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
    const bool listsWritten[] = {!cloths.empty(), !ropes.empty()};
    engine.Destroy(g->gameObject());
    for (std::size_t i = 0; i < std::size(kKeys); ++i) {
        // What the game could not read is still there for a person, beside what it wrote.
        if (shapes[i] != Shape::Bad || (i == 2 && !listsWritten[0]) || (i == 3 && !listsWritten[1])) continue;
        std::string aside = std::string(kKeys[i]) + ".unreadable";
        std::string text = stored[i].isInt ? std::to_string(stored[i].number) : stored[i].text;
        FUZZ_CHECK(store.GetString(aside) == text, "the malformed %s was not kept aside", aside.c_str());
    }

    GameData* again = Launch(engine);
    again->AnalysisClothLockData(clothCount);
    again->AnalysisRopeLockData(ropeCount);
    FUZZ_CHECK(Take(*again) == before, "a relaunch read other values than the game had written");
    for (std::size_t i = 0; i < std::size(kKeys); ++i) {
        if (shapes[i] == Shape::Good) {
            FUZZ_CHECK(Holds(store, kKeys[i], stored[i]), "the sound %s changed on the way",
                       std::string(kKeys[i]).c_str());
        }
    }
    return 0;
}
