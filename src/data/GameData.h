#pragma once
// The one keeper of what the game remembers about the player: best distance, diamonds, owned and
// selected skins, the music / sound / vibration switches and the first-run flag. It reads the
// preference store once when created, then the fields here are the truth and the store is
// written behind them. It also carries counters that live for one launch only: the free-gift
// countdown (ticked every frame here) and the interstitial gate (runs started, 30 s cooldown).
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/GameDataType.h"
#include "engine/core/Event.h"
#include "engine/host/PreferenceStore.h"
#include "engine/scene/Component.h"

namespace vantrell {

class GameData : public Behaviour<GameData> {
public:
    // Rope ids 0-4 are the textured ropes, 5-9 the plain ones.
    static constexpr int kRopeSkinCount = 10;
    // What a new player starts with.
    static constexpr int kFreshDiamonds = 50;
    static constexpr double kInserAdsCooldownSeconds = 30;

    // Outcome of BuySkin.
    enum class BuyResult {
        Bought,             // paid, owned, selected and stored
        NotSaved,           // the store refused the batch; nothing of the purchase stays in memory either
        AlreadyOwned,       // nothing changed
        NotEnoughDiamonds,  // nothing changed
        Refused,            // no such skin (or its list is not loaded, or a negative price); nothing changed
    };

    // Scene value: a test instance does not survive scene changes.
    bool isTest = false;

private:
    static inline GameData* instance = nullptr;

public:
    Event<GameDataType> GameDataChangeEvent;
    // Seconds left, raised on every tick of the gift countdown.
    Event<int> GiftTimeEvent;
    // The active localised table, set when the device language is reported; null until then.
    const std::vector<std::string>* textArray = nullptr;
    int isFirstPlayGame = 0;
    // Scene value: length of the gift countdown in seconds.
    int giftTime = 600;
    int currentGiftTime = 0;
    float timer = 0;
    bool isNeedCaltime = false;
    int playGameNum = 0;
    bool isCanPlayInserAds = true;
    int currentClothId = 0;
    int currentRopeId = 0;
    std::vector<int> cloth_lock_list;
    std::vector<int> rope_lock_list;
    int coinAllNum = 0;
    int score = 0;
    bool isCanPlayBgm = false;
    bool isCanPlaySounEffect = false;
    bool isCanShake = false;

    // ---------------------------------------------------------------- hooks
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---------------------------------------------------------------- properties
    static GameData* Instance() { return instance; }

    int CoinAllNum() const { return coinAllNum; }
    void SetCoinAllNum(int value);
    int Score() const { return score; }
    void SetScore(int value);
    int CurrentClothId() const { return currentClothId; }
    void SetCurrentClothId(int value);
    int CurrentRopeId() const { return currentRopeId; }
    void SetCurrentRopeId(int value);
    std::vector<int>& Cloth_lock_list() { return cloth_lock_list; }
    void SetCloth_lock_list(const std::vector<int>& list);
    std::vector<int>& Rope_lock_list() { return rope_lock_list; }
    void SetRope_lock_list(const std::vector<int>& list);
    bool IsCanPlayBgm() const { return isCanPlayBgm; }
    void SetIsCanPlayBgm(bool value);
    bool IsCanPlaySounEffect() const { return isCanPlaySounEffect; }
    void SetIsCanPlaySounEffect(bool value);
    bool IsCanShake() const { return isCanShake; }
    void SetIsCanShake(bool value);
    int IsFirstPlayGame() const { return isFirstPlayGame; }
    void SetIsFirstPlayGame(int value);
    int GiftTime() const { return giftTime; }
    int CurrentGiftTime() const { return currentGiftTime; }
    void SetCurrentGiftTime(int value) { currentGiftTime = value; }
    bool IsNeedCaltime() const { return isNeedCaltime; }
    // Also restarts the countdown from giftTime, whichever flag is set.
    void SetIsNeedCaltime(bool value);
    int PlayGameNum() const { return playGameNum; }
    void SetPlayGameNum(int value) { playGameNum = value; }
    bool IsCanPlayInserAds() const { return isCanPlayInserAds; }
    // Going from true to false starts the cooldown that sets it back to true.
    void SetIsCanPlayInserAds(bool value);

    // ---------------------------------------------------------------- operations
    // The ownership list for a catalogue of `num` items: 1 owned, 0 locked, entry 0 always owned.
    // Read from the store on first use only; the list returned is this component's own, so a
    // caller that changes an entry saves it by passing the same list to SetCloth_lock_list.
    std::vector<int>& AnalysisClothLockData(int num);
    std::vector<int>& AnalysisRopeLockData(int num);

    // Each writes its key from the current fields; false (with an error line) when the store
    // refused the write, in which case the fields stay as they are.
    bool SaveGameMainData();
    bool SaveSelectSkinData();
    bool SaveClothLockListData();
    bool SaveRopeLockListData();
    bool SaveMusicData();
    bool SaveFirstGame(int num);
    // Erases every stored entry; the values in memory stay.
    bool RemoveStoreData();

    // Adds to the diamond balance through CoinAllNum, saturating at the int32 limits.
    void AddCoinAllNum(int delta);
    static int SaturatingAdd(int a, int b);

    // Pays `price` for skin `id` (skinType 0 cloth, otherwise rope), marks it owned and selects
    // it. The balance, the ownership list and the selected ids are written in one store batch,
    // so a crash can never keep the skin without the payment or the payment without the skin.
    // When the store refuses the batch nothing of the purchase stays in memory either, so no
    // later single write can store half of it.
    // The ownership list of that kind must have been loaded (AnalysisClothLockData / ...Rope...).
    // Raises Diamond when the balance changed.
    BuyResult BuySkin(int skinType, int id, int price);

    // Falls back to skin 0 for this launch when a selected id is not below the number of skins
    // the scene has (warning line; nothing is written).
    void CheckSelectedSkinIds(int clothCount, int ropeCount);

    // ---------------------------------------------------------------- timed routines
    Routine WaitResetInserAds();

private:
    void Init();
    void AnalysisGameMainData();
    void AnaysisCurrentSelectSkinData();
    void AnalysisMusicData();
    void AnalysisFirstPlayGameData();
    std::vector<int>& AnalysisLockData(std::vector<int>& list, std::string_view key, int num);
    bool SaveLockList(const std::vector<int>& list, std::string_view key);
    std::string GameMainDataText() const;
    std::string SelectSkinDataText() const;
    // The text entry of `key`: the empty text when absent, nullopt when it holds an integer.
    std::optional<std::string> ReadText(std::string_view key) const;
    // Whether the stored ownership list under `key` owns skin `id`, without loading the list.
    bool StoredAsOwned(std::string_view key, int id) const;
    // A stored value the game could not have written: "数据有误", then a line naming the key, the
    // text (shown safely) and what was wrong with it. The text is remembered so the first write
    // that replaces it keeps it aside first.
    void Malformed(std::string_view key, std::string_view problems);
    // Commits `writes` as one batch. A value reported by Malformed goes, in the same batch, to a
    // row of its own ("<key>.unreadable") before its key is first replaced, so a person can still
    // get it back.
    bool Commit(std::vector<PreferenceStore::Write> writes, std::string_view what);
    bool CommitText(std::string_view key, std::string text);

    // Stored texts that were reported as malformed and not yet replaced, by key.
    std::map<std::string, std::string, std::less<>> unreadable_;
};

}  // namespace vantrell
