#include "data/GameData.h"

#include <climits>

#include "data/ResourcesManager.h"
#include "data/SlashList.h"
#include "data/StringManager.h"
#include "engine/core/Log.h"
#include "engine/host/PreferenceStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace vantrell {

namespace {
// The line for a stored value the game could not have written.
constexpr std::string_view kBadData = "数据有误";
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
    auto defaults = [num] {
        std::vector<int> fresh(std::size_t(num), 0);
        fresh[0] = 1;  // the first skin of each kind is always owned
        return fresh;
    };

    std::optional<std::string> text = ReadText(key);
    if (text && text->empty()) {
        list = defaults();
        SaveLockList(list, key);
        return list;
    }
    std::vector<int> stored;
    if (text) {
        for (std::string_view part : SlashList::Split(*text)) {
            std::optional<int> entry = SlashList::ParseInt(part);
            if (!entry) {
                stored.clear();
                break;
            }
            stored.push_back(*entry);
        }
    }
    if (stored.empty()) {
        // Unreadable: the panel still needs one entry per skin, but the stored text stays as it
        // is until the next purchase writes the list.
        Log::Error(kBadData);
        list = defaults();
        return list;
    }
    if (stored.size() == std::size_t(num)) {
        list = std::move(stored);
        return list;
    }
    // The catalogue changed size since the list was written. Every stored entry is kept (an
    // owned skin stays owned, also beyond a catalogue that shrank), new skins come locked.
    Log::Warningf("GameData: {} held {} entries for a catalogue of {}; brought to the catalogue size", key,
                  stored.size(), num);
    if (stored.size() < std::size_t(num)) stored.resize(std::size_t(num), 0);
    stored[0] = 1;
    list = std::move(stored);
    SaveLockList(list, key);
    return list;
}

bool GameData::SaveGameMainData() {
    return Saved(engine().store().SetString(StringManager::GameMainData, GameMainDataText()),
                 StringManager::GameMainData);
}

bool GameData::SaveSelectSkinData() {
    return Saved(engine().store().SetString(StringManager::SkinSelectedID, SelectSkinDataText()),
                 StringManager::SkinSelectedID);
}

bool GameData::SaveClothLockListData() { return SaveLockList(cloth_lock_list, StringManager::ClothLockedInfoID); }

bool GameData::SaveRopeLockListData() { return SaveLockList(rope_lock_list, StringManager::RopeLockedInfoID); }

bool GameData::SaveLockList(const std::vector<int>& list, std::string_view key) {
    if (list.empty()) {
        // An empty text would read back as "never written" and reset every purchase.
        Log::Errorf("GameData: refused to store an empty {}", key);
        return false;
    }
    return Saved(engine().store().SetString(key, SlashList::Join(list)), key);
}

bool GameData::SaveMusicData() {
    std::string text = fmt::format("{}/{}/{}", SlashList::BoolText(isCanPlayBgm),
                                   SlashList::BoolText(isCanPlaySounEffect), SlashList::BoolText(isCanShake));
    return Saved(engine().store().SetString(StringManager::Music, text), StringManager::Music);
}

bool GameData::SaveFirstGame(int num) {
    return Saved(engine().store().SetInt(StringManager::FirstPlayGame, num), StringManager::FirstPlayGame);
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

    coinAllNum -= price;
    list[std::size_t(id)] = 1;
    (isCloth ? currentClothId : currentRopeId) = id;
    std::string_view listKey = isCloth ? StringManager::ClothLockedInfoID : StringManager::RopeLockedInfoID;
    std::vector<PreferenceStore::Write> batch{
        {std::string(StringManager::GameMainData), false, GameMainDataText(), 0},
        {std::string(listKey), false, SlashList::Join(list), 0},
        {std::string(StringManager::SkinSelectedID), false, SelectSkinDataText(), 0},
    };
    bool ok = Saved(engine().store().WriteBatch(batch), "the purchase");
    GameDataChangeEvent.Invoke(GameDataType::Diamond);
    return ok ? BuyResult::Bought : BuyResult::BoughtNotSaved;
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
    if (text) {
        std::vector<std::string_view> parts = SlashList::Split(*text);
        if (parts.size() == 1) {
            // Never written: a new player.
            score = 0;
            coinAllNum = kFreshDiamonds;
            SaveGameMainData();
            return;
        }
        if (parts.size() == 2) {
            std::optional<int> best = SlashList::ParseInt(parts[0]);
            std::optional<int> diamonds = SlashList::ParseInt(parts[1]);
            if (best && diamonds) {
                score = *best;
                coinAllNum = *diamonds;
                return;
            }
        }
    }
    // Both stay 0 and the stored text is left for the next write to replace.
    Log::Error(kBadData);
}

void GameData::AnaysisCurrentSelectSkinData() {
    std::optional<std::string> text = ReadText(StringManager::SkinSelectedID);
    if (!text) {
        Log::Error(kBadData);
        return;
    }
    std::vector<std::string_view> parts = SlashList::Split(*text);
    if (parts.size() == 1) return;  // never written: cloth 0 and rope 0
    std::optional<int> cloth = SlashList::ParseInt(parts[0]);
    std::optional<int> rope = SlashList::ParseInt(parts[1]);
    if (!cloth || !rope) {
        Log::Error(kBadData);
        return;
    }
    // Out-of-range ids would index past the skin lists; the stored text is left alone.
    currentClothId = *cloth;
    currentRopeId = *rope;
    if (currentClothId < 0) {
        Log::Warningf("GameData: stored cloth {} is out of range; cloth 0 is worn", currentClothId);
        currentClothId = 0;
    }
    if (currentRopeId < 0 || currentRopeId >= kRopeSkinCount) {
        Log::Warningf("GameData: stored rope {} is out of range; rope 0 is used", currentRopeId);
        currentRopeId = 0;
    }
}

void GameData::AnalysisMusicData() {
    std::optional<std::string> text = ReadText(StringManager::Music);
    if (text) {
        std::vector<std::string_view> parts = SlashList::Split(*text);
        if (parts.size() == 1) {
            isCanPlayBgm = isCanPlaySounEffect = isCanShake = true;
            return;
        }
        if (parts.size() == 3) {
            std::optional<bool> music = SlashList::ParseBool(parts[0]);
            std::optional<bool> sound = SlashList::ParseBool(parts[1]);
            std::optional<bool> shake = SlashList::ParseBool(parts[2]);
            if (music && sound && shake) {
                isCanPlayBgm = *music;
                isCanPlaySounEffect = *sound;
                isCanShake = *shake;
                return;
            }
        }
    }
    Log::Error(kBadData);  // the three switches stay off
}

void GameData::AnalysisFirstPlayGameData() {
    const PreferenceStore& store = engine().store();
    if (!store.HasKey(StringManager::FirstPlayGame)) return;
    std::optional<int> value = store.GetInt(StringManager::FirstPlayGame);
    if (!value || (*value != 0 && *value != 1)) {
        Log::Error(kBadData);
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

std::string GameData::GameMainDataText() const { return fmt::format("{}/{}", score, coinAllNum); }

std::string GameData::SelectSkinDataText() const { return fmt::format("{}/{}", currentClothId, currentRopeId); }

bool GameData::Saved(bool ok, std::string_view what) const {
    if (!ok) Log::Errorf("GameData: {} was not saved; the game goes on with the values in memory", what);
    return ok;
}

// ---------------------------------------------------------------- timed routines

Routine GameData::WaitResetInserAds() {
    co_await WaitForSeconds(kInserAdsCooldownSeconds);
    isCanPlayInserAds = true;
}

}  // namespace vantrell
