#include "data/GameData.h"

#include <climits>

#include "data/ResourcesManager.h"
#include "data/SlashList.h"
#include "data/StringManager.h"
#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/host/PreferenceStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace vantrell {

namespace {
// The line for a stored value the game could not have written.
constexpr std::string_view kBadData = "数据有误";
// How much of a malformed stored text its line shows.
constexpr std::size_t kShownBytes = 60;

// Collects what is wrong with one stored value, for the single line that follows "数据有误".
// A few are named, the rest counted, so a long list of bad entries still makes a short line.
struct Problems {
    static constexpr int kNamed = 3;
    std::string text;
    int count = 0;
    void Add(std::string_view what) {
        if (++count > kNamed) return;
        if (!text.empty()) text += "; ";
        text += what;
    }
    bool Any() const { return count > 0; }
    std::string Text() const {
        return count > kNamed ? fmt::format("{}; and {} more", text, count - kNamed) : text;
    }
};

// One entry of a stored number: the value, or `fallback` with a problem noted when it does not read
// or is below `least`.
int ReadNumber(std::string_view part, std::string_view what, int least, int fallback, Problems& problems) {
    std::optional<int> value = SlashList::ParseInt(part);
    if (!value) {
        problems.Add(fmt::format("{} is not a number, {} is used", what, fallback));
        return fallback;
    }
    if (*value < least) {
        problems.Add(fmt::format("{} {} is below {}, {} is used", what, *value, least, fallback));
        return fallback;
    }
    return *value;
}

bool ReadSwitch(std::string_view part, std::string_view what, Problems& problems) {
    std::optional<bool> value = SlashList::ParseBool(part);
    if (value) return *value;
    problems.Add(fmt::format("the {} switch is not True or False, it is on", what));
    return true;
}
}  // namespace

// ---------------------------------------------------------------- hooks

void GameData::Awake() {
    if (instance && instance != this) {
        // The per-launch counters live in the first instance; a second one would fork them.
        Log::Warning("GameData: a second instance was created and stays idle");
        return;
    }
    instance = this;
    if (!isTest) engine().DontDestroyOnLoad(gameObject());
    // The catalogues are read through the resources of the engine the progress lives in.
    ResourcesManager::Instance()->Bind(&engine());
    Init();
}

void GameData::Start() {
    if (instance != this) return;
    currentGiftTime = giftTime;
}

void GameData::Update() {
    if (instance != this || !isNeedCaltime) return;
    timer += engine().time().deltaTime();
    // The part of a frame that runs past a second counts towards the next one: dropping it would
    // stretch ten minutes by a frame's share of every second (610 s at 60 frames a second). A
    // frame longer than a second ticks for each second it holds.
    while (isNeedCaltime && timer >= 1.0f) {
        timer -= 1.0f;
        --currentGiftTime;
        // The field, not the property: the setter would restart the countdown from giftTime.
        if (currentGiftTime <= 0) isNeedCaltime = false;
        GiftTimeEvent.Invoke(currentGiftTime);
    }
}

void GameData::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    ResourcesManager::Instance()->Unbind(&engine());
}

// ---------------------------------------------------------------- properties

void GameData::SetCoinAllNum(int value) {
    coinAllNum = value;
    SaveGameMainData();
    GameDataChangeEvent.Invoke(GameDataType::Diamond);
}

void GameData::SetScore(int value) {
    score = value;
    SaveGameMainData();
}

void GameData::SetCurrentClothId(int value) {
    currentClothId = value;
    SaveSelectSkinData();
}

void GameData::SetCurrentRopeId(int value) {
    currentRopeId = value;
    SaveSelectSkinData();
}

void GameData::SetCloth_lock_list(const std::vector<int>& list) {
    // Callers pass back the very list AnalysisClothLockData returned; copying it onto itself
    // must keep its entries.
    if (&list != &cloth_lock_list) cloth_lock_list = list;
    SaveClothLockListData();
}

void GameData::SetRope_lock_list(const std::vector<int>& list) {
    if (&list != &rope_lock_list) rope_lock_list = list;
    SaveRopeLockListData();
}

void GameData::SetIsCanPlayBgm(bool value) {
    isCanPlayBgm = value;
    GameDataChangeEvent.Invoke(GameDataType::Music);
}

void GameData::SetIsCanPlaySounEffect(bool value) {
    isCanPlaySounEffect = value;
    GameDataChangeEvent.Invoke(GameDataType::Sound);
}

void GameData::SetIsCanShake(bool value) {
    isCanShake = value;
    GameDataChangeEvent.Invoke(GameDataType::Shake);
}

void GameData::SetIsFirstPlayGame(int value) {
    isFirstPlayGame = value;
    // The game only ever sets 1; writing the value itself keeps memory and store in step.
    SaveFirstGame(value);
}

void GameData::SetIsNeedCaltime(bool value) {
    isNeedCaltime = value;
    currentGiftTime = giftTime;
    // A countdown (re)started runs its full length from now, not from a second begun earlier.
    if (value) timer = 0;
}

void GameData::SetIsCanPlayInserAds(bool value) {
    if (isCanPlayInserAds && !value) StartCoroutine(WaitResetInserAds());
    isCanPlayInserAds = value;
}

// ---------------------------------------------------------------- operations

std::vector<int>& GameData::AnalysisClothLockData(int num) {
    return AnalysisLockData(cloth_lock_list, StringManager::ClothLockedInfoID, num);
}

std::vector<int>& GameData::AnalysisRopeLockData(int num) {
    return AnalysisLockData(rope_lock_list, StringManager::RopeLockedInfoID, num);
}

std::vector<int>& GameData::AnalysisLockData(std::vector<int>& list, std::string_view key, int num) {
    // Loaded once per launch; afterwards the list in memory is the truth.
    if (!list.empty()) return list;
    if (num <= 0) {
        Log::Errorf("GameData: no ownership list for a catalogue of {} items ({})", num, key);
        return list;
    }

    std::optional<std::string> text = ReadText(key);
    if (text && text->empty()) {
        list.assign(std::size_t(num), 0);
        list[0] = 1;  // the first skin of each kind is always owned
        SaveLockList(list, key);
        return list;
    }
    // Every entry that reads is kept; one that does not, or says neither owned nor locked, is
    // locked for now, so one bad entry never costs the skins the others own.
    Problems problems;
    std::vector<int> stored;
    if (!text) {
        problems.Add("it is not a text entry, only the first skin is owned");
    } else {
        std::vector<std::string_view> parts = SlashList::Split(*text);
        stored.reserve(parts.size());
        for (std::size_t i = 0; i < parts.size(); ++i) {
            std::optional<int> entry = SlashList::ParseInt(parts[i]);
            if (entry == 1 || (entry == 0 && i > 0)) {
                stored.push_back(*entry);
                continue;
            }
            stored.push_back(0);
            if (i == 0) problems.Add("entry 0 is not 1, the first skin is owned");
            else problems.Add(fmt::format("entry {} is neither 0 nor 1, the skin is locked", i));
        }
    }
    // Locked entries past the catalogue say nothing; owned ones are kept in case it grows back.
    while (stored.size() > std::size_t(num) && stored.back() == 0) stored.pop_back();
    bool resized = stored.size() != std::size_t(num);
    std::size_t storedCount = stored.size();
    if (stored.size() < std::size_t(num)) stored.resize(std::size_t(num), 0);
    stored[0] = 1;
    list = std::move(stored);
    if (problems.Any()) {
        // The stored text stays until a purchase writes the list.
        Malformed(key, problems.Text());
        return list;
    }
    if (resized) {
        // The catalogue changed size since the list was written. Every owned skin stays owned,
        // also beyond a catalogue that shrank; new skins come locked.
        Log::Warningf("GameData: {} held {} entries for a catalogue of {}; brought to the catalogue size", key,
                      storedCount, num);
        SaveLockList(list, key);
    }
    return list;
}

bool GameData::SaveGameMainData() { return CommitText(StringManager::GameMainData, GameMainDataText()); }

bool GameData::SaveSelectSkinData() { return CommitText(StringManager::SkinSelectedID, SelectSkinDataText()); }

bool GameData::SaveClothLockListData() { return SaveLockList(cloth_lock_list, StringManager::ClothLockedInfoID); }

bool GameData::SaveRopeLockListData() { return SaveLockList(rope_lock_list, StringManager::RopeLockedInfoID); }

bool GameData::SaveLockList(const std::vector<int>& list, std::string_view key) {
    if (list.empty()) {
        // An empty text would read back as "never written" and reset every purchase.
        Log::Errorf("GameData: refused to store an empty {}", key);
        return false;
    }
    return CommitText(key, SlashList::Join(list));
}

bool GameData::SaveMusicData() {
    std::string text = fmt::format("{}/{}/{}", SlashList::BoolText(isCanPlayBgm),
                                   SlashList::BoolText(isCanPlaySounEffect), SlashList::BoolText(isCanShake));
    return CommitText(StringManager::Music, std::move(text));
}

bool GameData::SaveFirstGame(int num) {
    return Commit({{std::string(StringManager::FirstPlayGame), true, {}, num}}, StringManager::FirstPlayGame);
}

bool GameData::RemoveStoreData() {
    bool ok = engine().store().EraseAll();
    if (!ok) Log::Error("GameData: the store could not be erased");
    return ok;
}

int GameData::SaturatingAdd(int a, int b) {
    long long sum = (long long)a + (long long)b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return int(sum);
}

void GameData::AddCoinAllNum(int delta) { SetCoinAllNum(SaturatingAdd(coinAllNum, delta)); }

GameData::BuyResult GameData::BuySkin(int skinType, int id, int price) {
    bool isCloth = skinType == 0;
    std::vector<int>& list = isCloth ? cloth_lock_list : rope_lock_list;
    if (id < 0 || std::size_t(id) >= list.size() || price < 0) {
        Log::Errorf("GameData: cannot buy {} {} for {} (the list holds {} entries)", isCloth ? "cloth" : "rope", id,
                    price, list.size());
        return BuyResult::Refused;
    }
    if (list[std::size_t(id)] != 0) return BuyResult::AlreadyOwned;
    if (coinAllNum < price) return BuyResult::NotEnoughDiamonds;

    const int paidFrom = coinAllNum;
    int& selected = isCloth ? currentClothId : currentRopeId;
    const int selectedBefore = selected;
    coinAllNum -= price;
    list[std::size_t(id)] = 1;
    selected = id;
    std::string_view listKey = isCloth ? StringManager::ClothLockedInfoID : StringManager::RopeLockedInfoID;
    std::vector<PreferenceStore::Write> batch{
        {std::string(StringManager::GameMainData), false, GameMainDataText(), 0},
        {std::string(listKey), false, SlashList::Join(list), 0},
        {std::string(StringManager::SkinSelectedID), false, SelectSkinDataText(), 0},
    };
    if (!Commit(std::move(batch), "the purchase")) {
        // Kept in memory, the purchase would reach the store in halves through the next single
        // writes (the payment without the skin, or a skin worn that was never paid for).
        coinAllNum = paidFrom;
        list[std::size_t(id)] = 0;
        selected = selectedBefore;
        Log::Errorf("GameData: the purchase of {} {} is undone; the balance stays {}", isCloth ? "cloth" : "rope", id,
                    coinAllNum);
        return BuyResult::NotSaved;
    }
    GameDataChangeEvent.Invoke(GameDataType::Diamond);
    return BuyResult::Bought;
}

void GameData::CheckSelectedSkinIds(int clothCount, int ropeCount) {
    if (currentClothId < 0 || currentClothId >= clothCount) {
        Log::Warningf("GameData: cloth {} is not among the {} cloths; cloth 0 is worn", currentClothId, clothCount);
        currentClothId = 0;
    }
    if (currentRopeId < 0 || currentRopeId >= ropeCount) {
        Log::Warningf("GameData: rope {} is not among the {} ropes; rope 0 is used", currentRopeId, ropeCount);
        currentRopeId = 0;
    }
}

// ---------------------------------------------------------------- reading the store

void GameData::Init() {
    AnalysisGameMainData();
    AnaysisCurrentSelectSkinData();
    AnalysisMusicData();
    AnalysisFirstPlayGameData();
}

void GameData::AnalysisGameMainData() {
    std::optional<std::string> text = ReadText(StringManager::GameMainData);
    if (text && text->empty()) {
        // Never written: a new player.
        score = 0;
        coinAllNum = kFreshDiamonds;
        SaveGameMainData();
        return;
    }
    // Whatever else is stored was written by something else than the game: both stay 0 unless a
    // part of it reads, and the stored text stays until the game's next write replaces it.
    score = 0;
    coinAllNum = 0;
    Problems problems;
    std::vector<std::string_view> parts;
    if (text) parts = SlashList::Split(*text);
    if (!text) {
        problems.Add("it is not a text entry, best 0 and 0 diamonds are used");
    } else if (parts.size() != 2) {
        problems.Add(fmt::format("{} parts instead of 2, best 0 and 0 diamonds are used", parts.size()));
    } else {
        score = ReadNumber(parts[0], "the best distance", 0, 0, problems);
        coinAllNum = ReadNumber(parts[1], "the diamond balance", 0, 0, problems);
    }
    if (problems.Any()) Malformed(StringManager::GameMainData, problems.Text());
}

void GameData::AnaysisCurrentSelectSkinData() {
    std::optional<std::string> text = ReadText(StringManager::SkinSelectedID);
    if (text && text->empty()) return;  // never written: cloth 0 and rope 0
    Problems problems;
    std::vector<std::string_view> parts;
    if (text) parts = SlashList::Split(*text);
    if (!text) {
        problems.Add("it is not a text entry, cloth 0 and rope 0 are worn");
    } else if (parts.size() < 2) {
        problems.Add("it has no \"/\", cloth 0 and rope 0 are worn");
    } else {
        // Further parts are ignored. Ids that would index past the skins, or name a skin the
        // player does not own, fall back to the first skin, which is always owned.
        currentClothId = ReadNumber(parts[0], "the cloth", 0, 0, problems);
        currentRopeId = ReadNumber(parts[1], "the rope", 0, 0, problems);
        if (currentRopeId >= kRopeSkinCount) {
            problems.Add(fmt::format("there is no rope {}, rope 0 is used", currentRopeId));
            currentRopeId = 0;
        }
        if (!StoredAsOwned(StringManager::ClothLockedInfoID, currentClothId)) {
            problems.Add(fmt::format("cloth {} is not owned, cloth 0 is worn", currentClothId));
            currentClothId = 0;
        }
        if (!StoredAsOwned(StringManager::RopeLockedInfoID, currentRopeId)) {
            problems.Add(fmt::format("rope {} is not owned, rope 0 is used", currentRopeId));
            currentRopeId = 0;
        }
    }
    if (problems.Any()) Malformed(StringManager::SkinSelectedID, problems.Text());
}

void GameData::AnalysisMusicData() {
    std::optional<std::string> text = ReadText(StringManager::Music);
    // Never written, or unreadable: on is the safe side, since a player who hears nothing may
    // never look for the switch, and one who hears the music can turn it off.
    isCanPlayBgm = isCanPlaySounEffect = isCanShake = true;
    if (text && text->empty()) return;
    Problems problems;
    std::vector<std::string_view> parts;
    if (text) parts = SlashList::Split(*text);
    if (!text) {
        problems.Add("it is not a text entry, every switch is on");
    } else if (parts.size() != 3) {
        problems.Add(fmt::format("{} parts instead of 3, every switch is on", parts.size()));
    } else {
        isCanPlayBgm = ReadSwitch(parts[0], "music", problems);
        isCanPlaySounEffect = ReadSwitch(parts[1], "sound", problems);
        isCanShake = ReadSwitch(parts[2], "vibration", problems);
    }
    if (problems.Any()) Malformed(StringManager::Music, problems.Text());
}

void GameData::AnalysisFirstPlayGameData() {
    const PreferenceStore& store = engine().store();
    if (!store.HasKey(StringManager::FirstPlayGame)) return;
    std::optional<int> value = store.GetInt(StringManager::FirstPlayGame);
    if (!value) {
        Malformed(StringManager::FirstPlayGame, "it is not an integer entry, the guide shows");
        return;
    }
    if (*value != 0 && *value != 1) {
        Malformed(StringManager::FirstPlayGame, "it is neither 0 nor 1, the guide shows");
        return;
    }
    isFirstPlayGame = *value;
}

std::optional<std::string> GameData::ReadText(std::string_view key) const {
    const PreferenceStore& store = engine().store();
    if (std::optional<std::string> text = store.GetString(key)) return text;
    if (store.HasKey(key)) return std::nullopt;  // an integer entry where text belongs
    return std::string();
}

bool GameData::StoredAsOwned(std::string_view key, int id) const {
    if (id == 0) return true;
    std::optional<std::string> text = ReadText(key);
    if (!text) return false;
    std::vector<std::string_view> parts = SlashList::Split(*text);
    return std::size_t(id) < parts.size() && SlashList::ParseInt(parts[std::size_t(id)]) == 1;
}

void GameData::Malformed(std::string_view key, std::string_view problems) {
    const PreferenceStore& store = engine().store();
    std::string stored;
    if (std::optional<std::string> text = store.GetString(key)) stored = std::move(*text);
    else if (std::optional<int> number = store.GetInt(key)) stored = std::to_string(*number);
    Log::Error(kBadData);
    Log::Errorf("GameData: \"{}\" holds \"{}\": {}", key, Printable(stored, kShownBytes), problems);
    unreadable_.try_emplace(std::string(key), std::move(stored));
}

bool GameData::Commit(std::vector<PreferenceStore::Write> writes, std::string_view what) {
    PreferenceStore& store = engine().store();
    std::vector<std::pair<std::string, std::string>> keptAside;  // key, row
    std::vector<PreferenceStore::Write> batch;
    for (const PreferenceStore::Write& w : writes) {
        auto it = unreadable_.find(w.key);
        if (it == unreadable_.end()) continue;
        // A row of its own, never one that already holds something else (an earlier launch's).
        std::string row = w.key + ".unreadable";
        for (int n = 2; store.HasKey(row) && store.GetString(row) != it->second; ++n)
            row = fmt::format("{}.unreadable-{}", w.key, n);
        batch.push_back({row, false, it->second, 0});
        keptAside.emplace_back(w.key, std::move(row));
    }
    bool single = batch.empty() && writes.size() == 1;
    for (PreferenceStore::Write& w : writes) batch.push_back(std::move(w));
    bool ok = single ? (batch[0].isInt ? store.SetInt(batch[0].key, batch[0].number)
                                       : store.SetString(batch[0].key, batch[0].text))
                     : store.WriteBatch(batch);
    if (!ok) {
        // The fields keep their values; a later write that goes through stores them.
        Log::Errorf("GameData: {} was not saved", what);
        return false;
    }
    for (auto& [key, row] : keptAside) {
        Log::Warningf("GameData: what \"{}\" held before is kept in the store under \"{}\"", key, row);
        unreadable_.erase(key);
    }
    return true;
}

bool GameData::CommitText(std::string_view key, std::string text) {
    return Commit({{std::string(key), false, std::move(text), 0}}, key);
}

std::string GameData::GameMainDataText() const { return fmt::format("{}/{}", score, coinAllNum); }

std::string GameData::SelectSkinDataText() const { return fmt::format("{}/{}", currentClothId, currentRopeId); }

// ---------------------------------------------------------------- timed routines

Routine GameData::WaitResetInserAds() {
    co_await WaitForSeconds(kInserAdsCooldownSeconds);
    isCanPlayInserAds = true;
}

}  // namespace vantrell
