/*
 * Tests the component that keeps the player's progress, skins, switches and timers, and what it
 * writes to the preference store. A test seeds a store, gives it to an engine and then creates the
 * keeper, which reads its keys as it wakes; so the store must be in place and filled beforehand.
 * Setters, purchases and engine steps then drive it, and the test compares its values, its events,
 * the captured log and the batches that reached the store. One keeper is live per process, so a
 * test or loop pass must let its keeper go before the next is created.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/ResourcesManager.h"
#include "data/StringManager.h"
#include "engine/core/Log.h"
#include "engine/host/PreferenceStore.h"
#include "engine/scene/Engine.h"

using namespace vantrell;

namespace {

// A memory store that keeps every batch it was asked to commit and can be told to refuse writes,
// so tests see what reached the store, in which commits, and what happens when nothing does.
class RecordingStore final : public PreferenceStore {
public:
    // The entries themselves live in an ordinary memory store; this class adds the record of
    // commits and the switch for refusing them.
    RecordingStore() : inner_(MakeMemoryStore()) {}

    // One element per accepted commit. A refused batch is not recorded, so an empty list means
    // that nothing reached the store.
    std::vector<std::vector<Write>> batches;
    bool failWrites = false;

    bool HasKey(std::string_view key) const override { return inner_->HasKey(key); }
    std::optional<std::string> GetString(std::string_view key) const override { return inner_->GetString(key); }
    std::optional<int> GetInt(std::string_view key) const override { return inner_->GetInt(key); }
    // Both single setters go through WriteBatch as a batch of one, so they are recorded and
    // refused by the same code as larger commits.
    bool SetString(std::string_view key, std::string_view value) override {
        return WriteBatch({Write{std::string(key), false, std::string(value), 0}});
    }
    bool SetInt(std::string_view key, int value) override {
        return WriteBatch({Write{std::string(key), true, {}, value}});
    }
    // Obeys the failure switch like a write but leaves no trace in batches, so erasing has to be
    // checked through HasKey.
    bool EraseAll() override {
        if (failWrites) return false;
        return inner_->EraseAll();
    }
    // A refusal leaves the inner store untouched as a whole, so no part of a batch can be found
    // there afterwards. It also logs an error of its own, which counts in tests that look at the
    // number of error lines.
    bool WriteBatch(const std::vector<Write>& writes) override {
        if (failWrites) {
            Log::Error("test store: write refused");
            return false;
        }
        batches.push_back(writes);
        return inner_->WriteBatch(writes);
    }
    bool IsPersistent() const override { return false; }

    // Every write as "key=value", in order.
    std::vector<std::string> Writes() const {
        // The borders between commits are lost here: two batches of one look like one batch of
        // two. A test that cares about a single commit has to check batches.size() as well.
        std::vector<std::string> out;
        for (auto& b : batches)
            for (auto& w : b) out.push_back(w.key + "=" + (w.isInt ? std::to_string(w.number) : w.text));
        return out;
    }

private:
    std::unique_ptr<PreferenceStore> inner_;
};

// One entry to seed. {"Music", "False"} is stored as text, while {"FirstGame", {}, 1} has no text
// and is stored as the integer 1, which lets a case put the wrong kind of value under a key.
struct Stored {
    std::string key;
    std::optional<std::string> text;  // nullopt: an integer entry
    int number = 0;
};

class GameDataTest : public testing::Test {
protected:
    // The raw pointer is taken before ownership moves to the engine. It stays usable as long as
    // the engine holds this store, and the fixture must not delete it.
    void SetUp() override {
        auto s = std::make_unique<RecordingStore>();
        store = s.get();
        engine.SetStore(std::move(s));
    }

    // Must run before Launch, since the keeper reads its keys when it wakes. The seeding itself
    // goes through the recorded setters, so the record is cleared afterwards to leave just the
    // keeper's own writes.
    void Seed(const std::vector<Stored>& entries) {
        for (auto& e : entries) {
            if (e.text) store->SetString(e.key, *e.text);
            else store->SetInt(e.key, e.number);
        }
        store->batches.clear();
    }

    // Creates the keeper the way a scene does: fields are set before it wakes.
    GameData* Launch(bool isTest = true, int giftTime = 600) {
        GameObject* o = engine.CreateObject("GameData");
        // On an inactive object the component does not wake when it is added. Without this it
        // would read the store and take its gift time before the two fields below are set.
        o->SetActive(false);
        GameData* g = o->AddComponent<GameData>();
        g->isTest = isTest;
        g->giftTime = giftTime;
        // The keeper wakes inside this call, so the store has been read by the time Launch
        // returns.
        o->SetActive(true);
        return g;
    }

    Engine engine;
    RecordingStore* store = nullptr;
};

// The complete state expected after a launch, in the order in which ExpectValues compares it. The
// first-run flag is an int because it is stored as 0 or 1.
struct Values {
    int score, coins, cloth, rope;
    bool music, sound, shake;
    int first;
};

void ExpectValues(const GameData& g, const Values& v) {
    EXPECT_EQ(g.Score(), v.score);
    EXPECT_EQ(g.CoinAllNum(), v.coins);
    EXPECT_EQ(g.CurrentClothId(), v.cloth);
    EXPECT_EQ(g.CurrentRopeId(), v.rope);
    EXPECT_EQ(g.IsCanPlayBgm(), v.music);
    EXPECT_EQ(g.IsCanPlaySounEffect(), v.sound);
    EXPECT_EQ(g.IsCanShake(), v.shake);
    EXPECT_EQ(g.IsFirstPlayGame(), v.first);
}

// Everything read at creation, from a fresh store, good values and every kind of stored text the
// game could not have written. Only the empty text means never written. A bad key keeps every
// part that reads, gives the rest a safe value, says which key held what, and keeps its stored
// text until the next write; only a never-written "GameMainData" is written at start-up.
TEST_F(GameDataTest, ReadsEveryStoredKeyAtCreation) {
    // What a new player gets: no distance, 50 diamonds, cloth and rope 0, all switches on. Cases
    // with a single bad key reuse it, because a key that cannot be read falls back to these
    // values, except for progress, where the fallback balance is 0.
    const Values fresh{0, 50, 0, 0, true, true, true, 0};
    // Cases about another key seed this too. Without it the keeper would write the starting
    // progress, and the list of expected writes would no longer be empty.
    const Stored progress{"GameMainData", "0/50"};
    struct Case {
        const char* name;
        std::vector<Stored> stored;
        Values expected;
        const char* detail;  // a fragment of the line after "数据有误"; "" when the values are sound
        std::vector<std::string> writes;
    };
    // Progress and switches need an exact number of parts: "12/34/56" gives 0 and 0. A selection
    // tolerates extra ones: "4/5/junk" wears cloth 4 and rope 5 without a complaint. A worn skin
    // also has to be marked 1 at its own index in the ownership text, so cloth 2 needs "1/0/1"; an
    // "x" there counts as not owned. In "1/2\n..." the 1 survives and the balance becomes 0.
    const Case cases[] = {
        {"fresh store", {}, fresh, "", {"GameMainData=0/50"}},
        {"good values",
         {{"GameMainData", "120/75"}, {"Skin_SelectedID", "2/3"}, {"Cloth_LockInfoID", "1/0/1"},
          {"Rope_LockInfoID", "1/0/0/1"}, {"Music", "False/True/True"}, {"FirstGame", {}, 1}},
         {120, 75, 2, 3, false, true, true, 1}, "", {}},
        {"switches in any letter case", {{"GameMainData", "0/5"}, {"Music", "true/FALSE/tRuE"}},
         {0, 5, 0, 0, true, false, true, 0}, "", {}},
        {"negative progress", {{"GameMainData", "-3/-7"}}, {0, 0, 0, 0, true, true, true, 0},
         "\"GameMainData\" holds \"-3/-7\": the best distance -3 is below 0", {}},
        {"three parts of progress", {{"GameMainData", "12/34/56"}}, {0, 0, 0, 0, true, true, true, 0},
         "\"GameMainData\" holds \"12/34/56\": 3 parts instead of 2", {}},
        {"best not a number", {{"GameMainData", "x/5"}}, {0, 5, 0, 0, true, true, true, 0},
         "the best distance is not a number", {}},
        {"balance not a number", {{"GameMainData", "9999/abc"}}, {9999, 0, 0, 0, true, true, true, 0},
         "\"GameMainData\" holds \"9999/abc\": the diamond balance is not a number", {}},
        {"progress empty part", {{"GameMainData", "/5"}}, {0, 5, 0, 0, true, true, true, 0}, "holds \"/5\"", {}},
        {"progress with spaces", {{"GameMainData", "1/ 2"}}, {1, 0, 0, 0, true, true, true, 0}, "holds \"1/ 2\"", {}},
        {"progress beyond int32", {{"GameMainData", "2147483648/1"}}, {0, 1, 0, 0, true, true, true, 0},
         "holds \"2147483648/1\"", {}},
        {"progress stored as an integer", {{"GameMainData", {}, 5}}, {0, 0, 0, 0, true, true, true, 0},
         "\"GameMainData\" holds \"5\"", {}},
        {"progress without a slash is not a new player", {{"GameMainData", "587,1171"}},
         {0, 0, 0, 0, true, true, true, 0}, "\"GameMainData\" holds \"587,1171\": 1 parts instead of 2", {}},
        {"a mebibyte of digits", {{"GameMainData", std::string(1 << 20, '7')}}, {0, 0, 0, 0, true, true, true, 0},
         "(1048576 bytes)", {}},
        {"control bytes are shown escaped", {{"GameMainData", "1/2\n\x1b[2J"}}, {1, 0, 0, 0, true, true, true, 0},
         "holds \"1/2\\x0a\\x1b[2J\"", {}},
        {"skin without a slash", {progress, {"Skin_SelectedID", "3"}}, fresh, "\"Skin_SelectedID\" holds \"3\"", {}},
        {"skin with extra parts",
         {progress, {"Skin_SelectedID", "4/5/junk"}, {"Cloth_LockInfoID", "1/0/0/0/1"},
          {"Rope_LockInfoID", "1/0/0/0/0/1"}},
         {0, 50, 4, 5, true, true, true, 0}, "", {}},
        {"cloth not a number", {progress, {"Skin_SelectedID", "a/1"}, {"Rope_LockInfoID", "1/1"}},
         {0, 50, 0, 1, true, true, true, 0}, "holds \"a/1\": the cloth is not a number", {}},
        {"rope beyond int32", {progress, {"Skin_SelectedID", "1/99999999999"}, {"Cloth_LockInfoID", "1/1"}},
         {0, 50, 1, 0, true, true, true, 0}, "the rope is not a number", {}},
        {"negative cloth", {progress, {"Skin_SelectedID", "-1/3"}, {"Rope_LockInfoID", "1/0/0/1"}},
         {0, 50, 0, 3, true, true, true, 0}, "the cloth -1 is below 0", {}},
        {"rope beyond the ten ropes", {progress, {"Skin_SelectedID", "1/10"}, {"Cloth_LockInfoID", "1/1"}},
         {0, 50, 1, 0, true, true, true, 0}, "there is no rope 10", {}},
        {"last rope",
         {progress, {"Skin_SelectedID", "1/9"}, {"Cloth_LockInfoID", "1/1"}, {"Rope_LockInfoID", "1/0/0/0/0/0/0/0/0/1"}},
         {0, 50, 1, 9, true, true, true, 0}, "", {}},
        {"worn skins that are not owned", {progress, {"Skin_SelectedID", "2/3"}}, fresh,
         "cloth 2 is not owned, cloth 0 is worn; rope 3 is not owned", {}},
        {"worn cloth owned by an unreadable entry", {progress, {"Skin_SelectedID", "2/0"}, {"Cloth_LockInfoID", "1/0/x"}},
         fresh, "cloth 2 is not owned", {}},
        {"two switches", {progress, {"Music", "True/True"}}, fresh, "\"Music\" holds \"True/True\": 2 parts instead of 3",
         {}},
        {"four switches", {progress, {"Music", "True/True/True/True"}}, fresh, "4 parts instead of 3", {}},
        {"switch not a boolean keeps the others", {progress, {"Music", "False/yes/False"}},
         {0, 50, 0, 0, false, true, false, 0}, "the sound switch is not True or False, it is on", {}},
        {"one switch is not never written", {progress, {"Music", "False"}}, fresh, "\"Music\" holds \"False\"", {}},
        {"first-run flag stored as text reads as its number", {progress, {"FirstGame", "1"}},
         {0, 50, 0, 0, true, true, true, 1}, "", {}},
        {"first-run flag as text that is no number", {progress, {"FirstGame", "yes"}}, fresh,
         "\"FirstGame\" holds \"yes\"", {}},
        {"first-run flag out of range", {progress, {"FirstGame", {}, 7}}, fresh,
         "\"FirstGame\" holds \"7\": it is neither 0 nor 1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets an engine and a store of its own. Both are gone at the end of the pass,
        // and the keeper with them, which leaves the place of the one live instance free for the
        // next case.
        Engine e;
        auto s = std::make_unique<RecordingStore>();
        RecordingStore* rs = s.get();
        e.SetStore(std::move(s));
        for (auto& entry : c.stored) {
            if (entry.text) rs->SetString(entry.key, *entry.text);
            else rs->SetInt(entry.key, entry.number);
        }
        // Seeding was recorded like any other write, so it is cleared before the keeper is
        // created.
        rs->batches.clear();

        // The capture has to start before the object is activated, because the lines in question
        // are logged while the component wakes.
        LogCapture log;
        GameObject* o = e.CreateObject("GameData");
        o->SetActive(false);
        GameData* g = o->AddComponent<GameData>();
        g->isTest = true;
        o->SetActive(true);

        ExpectValues(*g, c.expected);
        // Two error lines are expected however many parts of the key are wrong: "2/3" with neither
        // skin owned still gives one detail line that names both.
        if (*c.detail) {
            // The line everyone knows, then the one that says what was wrong.
            ASSERT_EQ(log.Count(LogLevel::Error), 2);
            EXPECT_EQ(log.Lines()[0].text, "数据有误");
            EXPECT_NE(log.Lines()[1].text.find(c.detail), std::string::npos) << log.Lines()[1].text;
            // Also holds for the mebibyte of digits, so the value is shortened in the line and its
            // size is given instead.
            EXPECT_LT(log.Lines()[1].text.size(), 400u);
        } else {
            // The streamed text is evaluated only when the check fails, so front() is not called
            // on an empty log.
            EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Lines().front().text;
        }
        // Reading a bad value logs errors but no warning; the warning belongs to the moment when
        // the text is moved aside by a later write.
        EXPECT_EQ(log.Count(LogLevel::Warning), 0);
        EXPECT_EQ(rs->Writes(), c.writes);
        // Nothing read is rewritten, good or bad.
        for (auto& entry : c.stored) {
            // Integer entries are left out because there is no text to compare them with.
            if (entry.text && c.writes.empty()) {
                EXPECT_EQ(rs->GetString(entry.key), *entry.text);
            }
        }
    }
}

// A value that was reported goes to a row of its own in the same batch as the first write that
// replaces it, once, with a line saying where; every part that was read survives that write.
TEST_F(GameDataTest, TheFirstWriteOverABadValueKeepsItAsideAndKeepsWhatWasRead) {
    struct Case {
        const char* name;
        std::vector<Stored> stored;
        // The store is passed in as well, so a case can make writes fail half way or look at a row
        // directly.
        std::function<void(GameData&, RecordingStore&)> play;
        std::vector<std::string> writes;
        const char* row;  // where the bad text went
    };
    // The bad text is written first, then the value that replaces it. After "9999/abc", setting
    // the balance to 40 stores both the kept row and "9999/40"; setting 41 stores just the value,
    // because the text is already aside. If a row of that name exists from an earlier launch, the
    // new one gets "-2" at its end.
    const Case cases[] = {
        {"an unreadable balance: the best survives",
         {{"GameMainData", "9999/abc"}},
         [](GameData& g, RecordingStore&) {
             g.SetCoinAllNum(40);
             g.SetCoinAllNum(41);
         },
         {"GameMainData.unreadable=9999/abc", "GameMainData=9999/40", "GameMainData=9999/41"},
         "GameMainData.unreadable"},
        {"one unreadable ownership entry: owned skins stay owned",
         {{"GameMainData", "0/500"}, {"Cloth_LockInfoID", "1/1/0/0/0/0/0/x"}},
         [](GameData& g, RecordingStore&) {
             // The unreadable eighth part counts as locked and the other seven keep their values,
             // so skin 1 stays owned and skin 7 can be bought.
             EXPECT_EQ(g.AnalysisClothLockData(8), (std::vector<int>{1, 1, 0, 0, 0, 0, 0, 0}));
             EXPECT_EQ(g.BuySkin(0, 1, 100), GameData::BuyResult::AlreadyOwned);
             // 500 - 100 leaves 400. The purchase rewrites the ownership text, so the text with
             // the "x" goes aside in the same commit.
             EXPECT_EQ(g.BuySkin(0, 7, 100), GameData::BuyResult::Bought);
         },
         {"Cloth_LockInfoID.unreadable=1/1/0/0/0/0/0/x", "GameMainData=0/400", "Cloth_LockInfoID=1/1/0/0/0/0/0/1",
          "Skin_SelectedID=7/0"},
         "Cloth_LockInfoID.unreadable"},
        {"a refused write keeps the bad text for the next one",
         {{"GameMainData", "587,1171"}},
         [](GameData& g, RecordingStore& store) {
             store.failWrites = true;
             // The kept row and the new value share one batch, so neither was stored here. The
             // keeper must therefore still regard the text as not yet moved, or the next write
             // would overwrite it for good.
             EXPECT_FALSE(g.SaveGameMainData());
             store.failWrites = false;
             // "587,1171" has no slash and no readable part, so the balance is 0 and the stored
             // value becomes "11/0".
             g.SetScore(11);
         },
         {"GameMainData.unreadable=587,1171", "GameMainData=11/0"}, "GameMainData.unreadable"},
        {"an earlier launch's row is left as it is",
         {{"GameMainData", "abc"}, {"GameMainData.unreadable", "older"}},
         [](GameData& g, RecordingStore& store) {
             g.SetScore(5);
             EXPECT_EQ(store.GetString("GameMainData.unreadable"), "older");
         },
         {"GameMainData.unreadable-2=abc", "GameMainData=5/0"}, "GameMainData.unreadable-2"},
        {"switches", {{"GameMainData", "0/50"}, {"Music", "False/maybe/False"}},
         [](GameData& g, RecordingStore&) { g.SaveMusicData(); },
         {"Music.unreadable=False/maybe/False", "Music=False/True/False"}, "Music.unreadable"},
        {"a worn skin that was never bought", {{"GameMainData", "0/50"}, {"Skin_SelectedID", "4/0"}},
         [](GameData& g, RecordingStore&) { g.SetCurrentRopeId(0); },
         {"Skin_SelectedID.unreadable=4/0", "Skin_SelectedID=0/0"}, "Skin_SelectedID.unreadable"},
        {"the first-run flag", {{"GameMainData", "0/50"}, {"FirstGame", {}, 7}},
         [](GameData& g, RecordingStore&) { g.SetIsFirstPlayGame(1); }, {"FirstGame.unreadable=7", "FirstGame=1"},
         "FirstGame.unreadable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        auto s = std::make_unique<RecordingStore>();
        RecordingStore* rs = s.get();
        e.SetStore(std::move(s));
        for (auto& entry : c.stored) {
            if (entry.text) rs->SetString(entry.key, *entry.text);
            else rs->SetInt(entry.key, entry.number);
        }
        rs->batches.clear();
        GameObject* o = e.CreateObject("GameData");
        // The object is active, so the keeper wakes and reads the store inside this call, with its
        // fields at their defaults.
        GameData* g = o->AddComponent<GameData>();
        // Started after the launch, so the errors about reading the bad value are left out and
        // what is counted comes from the calls in play.
        LogCapture log;
        c.play(*g, *rs);
        EXPECT_EQ(rs->Writes(), c.writes);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, fmt::format("kept in the store under \"{}\"", c.row)));
        // One warning even in the case that tries the write twice: the refused attempt must not
        // announce a row that was not stored.
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    }
}

TEST_F(GameDataTest, PropertiesWriteTheirKeyAndRaiseTheirChange) {
    // Starts with a best distance of 9, to show that writing the balance carries the other half of
    // the key along.
    Seed({{"GameMainData", "9/0"}});
    GameData* g = Launch();
    std::vector<GameDataType> changes;
    g->GameDataChangeEvent.Add(this, [&](GameDataType t) { changes.push_back(t); });

    // Both halves share one key, so the whole "9/40" is written, not just the changed number.
    g->SetCoinAllNum(40);
    EXPECT_EQ(store->Writes(), std::vector<std::string>{"GameMainData=9/40"});
    EXPECT_EQ(changes, std::vector<GameDataType>{GameDataType::Diamond});

    store->batches.clear();
    changes.clear();
    // These four write at once and raise no event. A selection is written whole each time, so
    // changing the cloth stores "2/0" and the rope after it "2/7". The setter does not ask whether
    // the skin is owned; that is checked when the key is read.
    g->SetScore(130);
    g->SetCurrentClothId(2);
    g->SetCurrentRopeId(7);
    g->SetIsFirstPlayGame(1);
    EXPECT_EQ(store->Writes(), (std::vector<std::string>{"GameMainData=130/40", "Skin_SelectedID=2/0",
                                                         "Skin_SelectedID=2/7", "FirstGame=1"}));
    EXPECT_TRUE(changes.empty());

    // The switches raise their change but are stored only by SaveMusicData.
    store->batches.clear();
    g->SetIsCanPlayBgm(false);
    g->SetIsCanPlaySounEffect(false);
    // Shaking was already on, and its change is raised all the same: the setter does not compare
    // with the old value.
    g->SetIsCanShake(true);
    EXPECT_EQ(changes, (std::vector<GameDataType>{GameDataType::Music, GameDataType::Sound, GameDataType::Shake}));
    EXPECT_TRUE(store->Writes().empty());
    EXPECT_TRUE(g->SaveMusicData());
    EXPECT_EQ(store->Writes(), std::vector<std::string>{"Music=False/False/True"});
}

// Two launches on the same store file: what the first saved is what the second reads.
TEST(GameDataLaunches, SavedSwitchesAndProgressAreReadByTheNextLaunch) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / fmt::format("vantrell-gamedata-{}", getpid());
    fs::remove_all(dir);
    std::string file = (dir / "prefs.db").string();
    // Opens the file as the engine's store before the component is added, because adding it wakes
    // the keeper and makes it read.
    auto launch = [&](Engine& e) {
        e.SetStore(OpenPreferenceStore(file));
        return e.CreateObject("GameData")->AddComponent<GameData>();
    };
    {
        // The scope closes the first engine, and its store and keeper with it, before the second
        // opens the same file. What the second reads therefore comes from the file and not from
        // memory shared by the two.
        Engine first;
        GameData* g = launch(first);
        g->SetIsCanPlayBgm(false);
        g->SetIsCanShake(false);
        EXPECT_TRUE(g->SaveMusicData());
        g->SetScore(321);
        // The ownership list has to be loaded before BuySkin, which refuses a purchase for a kind
        // whose list is still empty.
        g->AnalysisRopeLockData(GameData::kRopeSkinCount);
        EXPECT_EQ(g->BuySkin(1, 6, 0), GameData::BuyResult::Bought);
        g->SetIsFirstPlayGame(1);
        g->AnalysisClothLockData(4);
        // Takes the 50 diamonds of a new player down to 0, which is the balance the second launch
        // must read. The first argument picks the kind, 0 for a cloth and 1 for a rope.
        EXPECT_EQ(g->BuySkin(0, 3, 50), GameData::BuyResult::Bought);
    }
    {
        Engine second;
        GameData* g = launch(second);
        ExpectValues(*g, {321, 0, 3, 6, false, true, false, 1});
        EXPECT_EQ(g->AnalysisClothLockData(4), (std::vector<int>{1, 0, 0, 1}));
    }
    fs::remove_all(dir);
}

TEST_F(GameDataTest, OwnershipListsLoadOnceAndFitTheCatalogue) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        int num;
        std::vector<int> expected;
        std::optional<std::string> written;  // what the store holds afterwards
        LogLevel level;                      // the worst line expected (Info: none)
    };
    // "1/1" for a catalogue of 4 is padded to "1/1/0/0" and stored with a warning. "1/1/1/0/1" for
    // 3 keeps all five entries, because the last one is owned; "1/1/0/0/0" for 3 loses its locked
    // tail in memory while the stored text stays. A bad part reads as 0 and the first skin is
    // owned in any case. A text with a bad part is not rewritten, even when the list had to be
    // padded.
    const Case cases[] = {
        {"never written", std::nullopt, 5, {1, 0, 0, 0, 0}, "1/0/0/0/0", LogLevel::Info},
        {"matches the catalogue", "1/0/1/0", 4, {1, 0, 1, 0}, "1/0/1/0", LogLevel::Info},
        {"catalogue grew", "1/1", 4, {1, 1, 0, 0}, "1/1/0/0", LogLevel::Warning},
        {"catalogue shrank: nothing owned is dropped", "1/1/1/0/1", 3, {1, 1, 1, 0, 1}, "1/1/1/0/1",
         LogLevel::Warning},
        {"catalogue shrank: locked entries beyond it go", "1/1/0/0/0", 3, {1, 1, 0}, "1/1/0/0/0", LogLevel::Info},
        {"one entry for a larger catalogue", "1", 3, {1, 0, 0}, "1/0/0", LogLevel::Warning},
        {"not a number: the others are kept", "1/x/1", 3, {1, 0, 1}, "1/x/1", LogLevel::Error},
        {"beyond int32", "1/99999999999", 2, {1, 0}, "1/99999999999", LogLevel::Error},
        {"empty part", "1//1", 3, {1, 0, 1}, "1//1", LogLevel::Error},
        {"neither owned nor locked", "1/2/-1/1", 4, {1, 0, 0, 1}, "1/2/-1/1", LogLevel::Error},
        {"first skin not owned", "0/1", 2, {1, 1}, "0/1", LogLevel::Error},
        {"bad and too short: the text stays", "1/x", 3, {1, 0, 0}, "1/x", LogLevel::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        // Written straight into the engine's default store, before the keeper exists.
        if (c.stored) e.store().SetString("Rope_LockInfoID", *c.stored);
        GameObject* o = e.CreateObject("GameData");
        GameData* g = o->AddComponent<GameData>();
        // Starts after the launch, since the list is not read at creation but on the first call
        // below.
        LogCapture log;
        std::vector<int>& list = g->AnalysisRopeLockData(c.num);
        // The caller gets the component's own list and not a copy, so what a caller changes in it
        // is changed in the keeper too.
        EXPECT_EQ(&list, &g->rope_lock_list);
        EXPECT_EQ(list, c.expected);
        EXPECT_EQ(e.store().GetString("Rope_LockInfoID"), c.written);
        // Compares in both directions: an Error case must not also warn, and an Info case must
        // produce neither.
        EXPECT_EQ(log.Count(LogLevel::Error) > 0, c.level == LogLevel::Error);
        EXPECT_EQ(log.Count(LogLevel::Warning) > 0, c.level == LogLevel::Warning);
        if (c.level == LogLevel::Error) {
            EXPECT_TRUE(log.Contains(LogLevel::Error, "数据有误"));
        }
        EXPECT_TRUE(g->cloth_lock_list.empty());  // the kinds are independent
    }
}

TEST_F(GameDataTest, OwnershipListIsTheComponentsOwnAndIsNotReadAgain) {
    GameData* g = Launch();
    std::vector<int>& cloth = g->AnalysisClothLockData(3);
    EXPECT_EQ(store->GetString("Cloth_LockInfoID"), "1/0/0");

    // Later lookups answer from memory, whatever the store or the asked size say now.
    store->SetString("Cloth_LockInfoID", "1/1/1/1/1/1");
    // Asking for 6 entries neither resizes the list of 3 nor reads the longer text now in the
    // store.
    EXPECT_EQ(&g->AnalysisClothLockData(6), &cloth);
    EXPECT_EQ(cloth, (std::vector<int>{1, 0, 0}));

    // The panel changes an entry and hands the same list back: the entries survive.
    cloth[2] = 1;
    store->batches.clear();
    // The argument is the very list that the setter assigns to. Clearing the member before copying
    // from the argument would lose the entries.
    g->SetCloth_lock_list(cloth);
    EXPECT_EQ(g->Cloth_lock_list(), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(store->Writes(), std::vector<std::string>{"Cloth_LockInfoID=1/0/1"});

    // A catalogue of no items reads and writes nothing; an empty list is never stored.
    LogCapture log;
    store->batches.clear();
    EXPECT_TRUE(g->AnalysisRopeLockData(0).empty());
    EXPECT_FALSE(g->SaveRopeLockListData());
    // One error for the request for no items and one for the refused save of an empty list.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(store->Writes().empty());
    EXPECT_FALSE(store->HasKey("Rope_LockInfoID"));
}

TEST_F(GameDataTest, DiamondAdditionsSaturateInsteadOfWrapping) {
    // The limits are checked from both sides. INT_MAX + INT_MIN is -1 and fits, so operands at the
    // limits alone do not cause clamping.
    EXPECT_EQ(GameData::SaturatingAdd(INT_MAX - 5, 10), INT_MAX);
    EXPECT_EQ(GameData::SaturatingAdd(INT_MIN + 5, -10), INT_MIN);
    EXPECT_EQ(GameData::SaturatingAdd(INT_MAX, INT_MIN), -1);
    EXPECT_EQ(GameData::SaturatingAdd(40, -15), 25);

    // This balance is 47 below INT_MAX. Adding 1000 would pass the limit, so it stops at
    // 2147483647, and the later -47 brings it back to 2147483600.
    Seed({{"GameMainData", "3/2147483600"}});
    GameData* g = Launch();
    int diamondEvents = 0;
    g->GameDataChangeEvent.Add(this, [&](GameDataType t) { diamondEvents += t == GameDataType::Diamond; });
    g->AddCoinAllNum(1000);
    EXPECT_EQ(g->CoinAllNum(), INT_MAX);
    EXPECT_EQ(store->GetString("GameMainData"), "3/2147483647");
    g->AddCoinAllNum(-47);
    EXPECT_EQ(g->CoinAllNum(), INT_MAX - 47);
    // One event for each addition, the clamped one included.
    EXPECT_EQ(diamondEvents, 2);
}

TEST_F(GameDataTest, BuyingASkinWritesBalanceListAndSelectionInOneBatch) {
    // Rope 2 is worn and marked as owned, so the selection is accepted when it is read. Its 2
    // should still be there in the selection that the cloth purchase writes.
    Seed({{"GameMainData", "5/300"}, {"Skin_SelectedID", "0/2"}, {"Rope_LockInfoID", "1/0/1/0/0/0/0/0/0/0"}});
    GameData* g = Launch();
    // Loads the cloth list, which BuySkin requires, and stores the new "1/0/0/0". That write is
    // cleared below, before the purchase is examined.
    g->AnalysisClothLockData(4);
    g->AnalysisRopeLockData(10);
    int diamondEvents = 0;
    g->GameDataChangeEvent.Add(this, [&](GameDataType t) { diamondEvents += t == GameDataType::Diamond; });
    store->batches.clear();

    EXPECT_EQ(g->BuySkin(0, 2, 120), GameData::BuyResult::Bought);
    EXPECT_EQ(g->CoinAllNum(), 180);
    EXPECT_EQ(g->cloth_lock_list, (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(g->CurrentClothId(), 2);
    // A single commit is the point here: a stop between separate writes could take the diamonds
    // without giving the skin. Writes() alone would not show the difference.
    ASSERT_EQ(store->batches.size(), 1u);
    EXPECT_EQ(store->Writes(), (std::vector<std::string>{"GameMainData=5/180", "Cloth_LockInfoID=1/0/1/0",
                                                         "Skin_SelectedID=2/2"}));
    EXPECT_EQ(diamondEvents, 1);

    // A rope at exactly the balance leaves 0; the selected cloth stays.
    store->batches.clear();
    EXPECT_EQ(g->BuySkin(1, 7, 180), GameData::BuyResult::Bought);
    EXPECT_EQ(g->CoinAllNum(), 0);
    EXPECT_EQ(g->CurrentRopeId(), 7);
    EXPECT_EQ(store->Writes(), (std::vector<std::string>{"GameMainData=5/0", "Rope_LockInfoID=1/0/1/0/0/0/0/1/0/0",
                                                         "Skin_SelectedID=2/7"}));

    // Nothing changes and nothing is written for a skin that cannot be bought.
    store->batches.clear();
    LogCapture log;
    // Too few diamonds and a skin already owned are ordinary answers and log nothing. An id past
    // the list of four, a negative id and a negative price are refused with an error each, which
    // makes the three counted below.
    EXPECT_EQ(g->BuySkin(0, 1, 1), GameData::BuyResult::NotEnoughDiamonds);
    EXPECT_EQ(g->BuySkin(0, 2, 0), GameData::BuyResult::AlreadyOwned);
    EXPECT_EQ(g->BuySkin(0, 4, 0), GameData::BuyResult::Refused);
    EXPECT_EQ(g->BuySkin(0, -1, 0), GameData::BuyResult::Refused);
    EXPECT_EQ(g->BuySkin(0, 1, -100), GameData::BuyResult::Refused);
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(store->Writes().empty());
    EXPECT_EQ(g->CoinAllNum(), 0);
    // Still the two events of the two paid purchases: an attempt that fails raises none.
    EXPECT_EQ(diamondEvents, 2);

    // A free skin is paid without diamonds.
    EXPECT_EQ(g->BuySkin(0, 3, 0), GameData::BuyResult::Bought);
    EXPECT_EQ(g->cloth_lock_list[3], 1);
}

TEST_F(GameDataTest, BuyingBeforeTheListIsLoadedIsRefused) {
    Seed({{"GameMainData", "0/999"}});
    GameData* g = Launch();
    LogCapture log;
    // The rope list has not been asked for, so there is no entry to mark as owned. The purchase is
    // turned down before any payment, although 999 diamonds would cover the price of 10.
    EXPECT_EQ(g->BuySkin(1, 1, 10), GameData::BuyResult::Refused);
    EXPECT_EQ(g->CoinAllNum(), 999);
}

TEST_F(GameDataTest, ARefusedWriteIsReportedAndTheGameGoesOnInMemory) {
    Seed({{"GameMainData", "0/500"}});
    GameData* g = Launch();
    // Loaded while the store still accepts writes, so "1/0/0" is stored and can be compared after
    // the failed purchase.
    g->AnalysisClothLockData(3);
    store->failWrites = true;
    store->batches.clear();
    LogCapture log;

    // A plain setter keeps its new value in memory although the store refused it; the stored
    // balance remains 500 for now. A purchase behaves differently, as checked below.
    g->SetCoinAllNum(450);
    EXPECT_EQ(g->CoinAllNum(), 450);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "GameMainData was not saved"));
    EXPECT_FALSE(g->SaveMusicData());
    EXPECT_FALSE(g->RemoveStoreData());

    // A refused purchase leaves nothing of itself in memory either: no payment, no skin, the old
    // selection, no change raised.
    int diamondEvents = 0;
    g->GameDataChangeEvent.Add(this, [&](GameDataType t) { diamondEvents += t == GameDataType::Diamond; });
    // The purchase is undone in memory when the commit fails. If the payment or the mark stayed,
    // the next write of one key would store half of the purchase.
    EXPECT_EQ(g->BuySkin(0, 1, 100), GameData::BuyResult::NotSaved);
    EXPECT_EQ(g->CoinAllNum(), 450);
    EXPECT_EQ(g->cloth_lock_list, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(g->CurrentClothId(), 0);
    EXPECT_EQ(diamondEvents, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the purchase was not saved"));
    EXPECT_EQ(store->GetString("GameMainData"), "0/500");
    EXPECT_EQ(store->GetString("Cloth_LockInfoID"), "1/0/0");
    EXPECT_FALSE(store->HasKey("Skin_SelectedID"));

    // The store works again: the next single writes store no half of the purchase, and buying
    // again books it whole.
    store->failWrites = false;
    // Writes both halves of the progress from memory, so the balance of 450 that was refused
    // earlier reaches the store together with the new distance.
    g->SetScore(3);
    // Stores the cloth along with the rope. The 0 in front shows that cloth 1 was not left
    // selected by the failed purchase.
    g->SetCurrentRopeId(0);
    EXPECT_EQ(store->GetString("GameMainData"), "3/450");
    EXPECT_EQ(store->GetString("Skin_SelectedID"), "0/0");
    EXPECT_EQ(store->GetString("Cloth_LockInfoID"), "1/0/0");
    // The whole price is taken from the balance in memory: 450 - 100 gives the stored 350.
    EXPECT_EQ(g->BuySkin(0, 1, 100), GameData::BuyResult::Bought);
    EXPECT_EQ(store->GetString("GameMainData"), "3/350");
    EXPECT_EQ(store->GetString("Cloth_LockInfoID"), "1/1/0");
    EXPECT_EQ(store->GetString("Skin_SelectedID"), "1/0");
}

TEST_F(GameDataTest, SelectedIdsBeyondTheScenesSkinsFallBackToZero) {
    Seed({{"GameMainData", "0/50"},
          {"Skin_SelectedID", "7/3"},
          {"Cloth_LockInfoID", "1/0/0/0/0/0/0/1"},
          {"Rope_LockInfoID", "1/0/0/1"}});
    GameData* g = Launch();
    LogCapture log;
    // The arguments are counts, so valid ids end one below them. Cloth 7 is outside five cloths
    // and falls back to 0; rope 3 is inside and stays, so there is one warning.
    g->CheckSelectedSkinIds(5, GameData::kRopeSkinCount);
    EXPECT_EQ(g->CurrentClothId(), 0);
    EXPECT_EQ(g->CurrentRopeId(), 3);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // With three ropes the last id is 2, so rope 3 now falls back as well.
    g->CheckSelectedSkinIds(5, 3);
    EXPECT_EQ(g->CurrentRopeId(), 0);
    EXPECT_EQ(store->GetString("Skin_SelectedID"), "7/3");  // this launch only
}

TEST_F(GameDataTest, RemoveStoreDataErasesTheStoreButNotTheValues) {
    Seed({{"GameMainData", "10/20"}, {"FirstGame", {}, 1}});
    GameData* g = Launch();
    // Only the store is emptied. The values in memory stay as they were, so a later setter would
    // write them back.
    EXPECT_TRUE(g->RemoveStoreData());
    EXPECT_FALSE(store->HasKey("GameMainData"));
    EXPECT_FALSE(store->HasKey("FirstGame"));
    EXPECT_EQ(g->Score(), 10);
    EXPECT_EQ(g->CoinAllNum(), 20);
}

TEST_F(GameDataTest, GiftCountdownTicksOncePerSecondDownToZeroAndStops) {
    GameData* g = Launch();
    std::vector<int> ticks;
    g->GiftTimeEvent.Add(this, [&](int n) { ticks.push_back(n); });
    // Setting the flag through its setter also puts the count back to the full gift time.
    g->SetIsNeedCaltime(true);
    EXPECT_EQ(g->CurrentGiftTime(), 600);
    // Five steps more than the countdown needs, to show that it stops at 0 and does not go on
    // below it. The first tick announces 599, not 600.
    for (int i = 0; i < 605; ++i) engine.Step(1.0f);
    ASSERT_EQ(ticks.size(), 600u);
    EXPECT_EQ(ticks.front(), 599);
    EXPECT_EQ(ticks[1], 598);
    EXPECT_EQ(ticks.back(), 0);
    // Ended through the field: the setter would have put 600 back.
    EXPECT_FALSE(g->IsNeedCaltime());
    EXPECT_EQ(g->CurrentGiftTime(), 0);

    // Restarted with 0.75 s frames: what a frame runs past a second counts towards the next,
    // so six seconds of frames give six ticks (dropping it would give four). A frame of two and
    // a half seconds ticks twice.
    ticks.clear();
    g->SetIsNeedCaltime(true);
    for (int i = 0; i < 8; ++i) engine.Step(0.75f);
    EXPECT_EQ(ticks, (std::vector<int>{599, 598, 597, 596, 595, 594}));
    // The eight frames came to exactly 6 seconds, so nothing is carried over. 2.5 seconds give the
    // ticks 593 and 592 and leave half a second.
    engine.Step(2.5f);
    EXPECT_EQ(ticks.size(), 8u);
    EXPECT_EQ(ticks.back(), 592);

    // Stopping through the setter also resets the count.
    g->SetIsNeedCaltime(false);
    EXPECT_EQ(g->CurrentGiftTime(), 600);
    // A whole second passes without a tick, half a second being left over from before: a stopped
    // countdown ignores it.
    engine.Step(1.0f);
    EXPECT_EQ(ticks.size(), 8u);
}

TEST_F(GameDataTest, GiftIsReadyTenMinutesAfterTheCountdownStartsAtAnyFrameRate) {
    for (int fps : {60, 30}) {
        SCOPED_TRACE(fps);
        GameData* g = Launch();
        // Neither 1/60 nor 1/30 is exact in a float, so the times below are compared with a
        // tolerance and not for equality.
        const float dt = 1.0f / float(fps);
        engine.Step(dt);
        // Started part way through a second of the keeper's own accumulator, as after a claim.
        for (int i = 0; i < fps / 3; ++i) engine.Step(dt);
        g->SetIsNeedCaltime(true);
        int frames = 0;  // frames since the start, the one being played included
        double at590 = -1, ready = -1;
        // The handler runs inside Step, after frames was raised, so the frame being played is
        // counted. The tick that announces 590 is the tenth and is due at 10 seconds; the one that
        // announces 0 is due at 600.
        g->GiftTimeEvent.Add(this, [&](int n) {
            if (n == 590) at590 = frames * double(dt);
            if (n == 0) ready = frames * double(dt);
        });
        // The upper limit of 610 seconds ends the loop if the last tick does not come; ready is
        // then still -1 and the check below fails.
        while (ready < 0 && frames < 610 * fps) {
            ++frames;
            engine.Step(dt);
        }
        // One frame of lateness is allowed, since a tick can come no earlier than the frame that
        // completes its second. The extra hundredth covers rounding.
        EXPECT_NEAR(at590, 10.0, dt * 1.01);
        EXPECT_NEAR(ready, 600.0, dt * 1.01);
        // The handler refers to variables of this loop pass, so it is removed before they go out
        // of scope. The keeper is destroyed after it, because the next pass launches another one
        // and a live keeper would not give way.
        g->GiftTimeEvent.Remove(this);
        engine.Destroy(g->gameObject());
        engine.Step(dt);
    }
}

TEST_F(GameDataTest, GiftCountdownStartsFromTheScenesLength) {
    GameData* g = Launch(true, 3);
    engine.Step(0.1f);
    EXPECT_EQ(g->CurrentGiftTime(), 3);  // set before the first frame
    std::vector<int> ticks;
    g->GiftTimeEvent.Add(this, [&](int n) { ticks.push_back(n); });
    g->SetIsNeedCaltime(true);
    // Ten seconds for a countdown of three, so that ticks after 0 would be noticed.
    for (int i = 0; i < 10; ++i) engine.Step(1.0f);
    EXPECT_EQ(ticks, (std::vector<int>{2, 1, 0}));
}

TEST_F(GameDataTest, InterstitialCooldownLasts30SecondsFromTheFirstClose) {
    GameData* g = Launch();
    EXPECT_TRUE(g->IsCanPlayInserAds());
    g->SetIsCanPlayInserAds(false);  // at time 0
    // Steps of half a second add up exactly in binary, which is what makes the comparisons with
    // 10.0 and 30.0 dependable.
    for (int frame = 0; frame <= 80; ++frame) {
        engine.Step(0.5f);
        double t = engine.time().time();
        // If this call restarted the wait or started a second one, the result would be a block
        // past 30 seconds or a routine still waiting there.
        if (t == 10.0) g->SetIsCanPlayInserAds(false);  // already false: no second cooldown
        if (t < 30.0) ASSERT_FALSE(g->IsCanPlayInserAds()) << t;
        else ASSERT_TRUE(g->IsCanPlayInserAds()) << t;
    }
    // The cooldown runs as a routine of the engine; none is left over once it has ended.
    EXPECT_EQ(engine.routineCount(), 0u);

    // Setting true directly leaves the running cooldown alone.
    g->SetIsCanPlayInserAds(false);
    double start = engine.time().time();
    engine.Step(0.5f);
    g->SetIsCanPlayInserAds(true);
    // The flag went back to true first, so this false counts as a new close and starts its own
    // routine. The first one is still running, because setting true did not cancel it.
    g->SetIsCanPlayInserAds(false);  // a second cooldown, 0.5 s behind
    while (engine.time().time() < start + 30.0) engine.Step(0.5f);
    // The first cooldown ends here and turns the flag on, although the second has half a second to
    // go. The routine count of 1 below is that second one still waiting.
    EXPECT_TRUE(g->IsCanPlayInserAds());
    EXPECT_EQ(engine.routineCount(), 1u);
}

TEST_F(GameDataTest, OneLiveInstanceThatSurvivesSceneLoads) {
    // Also shows that the keepers of earlier tests gave up the instance when their engines went.
    EXPECT_EQ(GameData::Instance(), nullptr);
    GameData* g = Launch(false);
    EXPECT_EQ(GameData::Instance(), g);
    EXPECT_TRUE(g->gameObject()->survivesSceneLoad());
    EXPECT_EQ(ResourcesManager::Instance()->BoundEngine(), &engine);

    // A second keeper neither takes over nor touches the store.
    store->batches.clear();
    LogCapture log;
    GameData* second = Launch(true);
    EXPECT_EQ(GameData::Instance(), g);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "second instance"));
    EXPECT_TRUE(store->Writes().empty());
    // Destroying a keeper that is not the live one must leave the instance alone; clearing it
    // without a comparison would lose the first keeper.
    engine.Destroy(second->gameObject());
    EXPECT_EQ(GameData::Instance(), g);

    // With the live keeper both the instance and the binding of the resources are released, so the
    // next keeper can take the place, as the launch below does.
    engine.Destroy(g->gameObject());
    EXPECT_EQ(GameData::Instance(), nullptr);
    EXPECT_EQ(ResourcesManager::Instance()->BoundEngine(), nullptr);

    // A test keeper stays with its scene.
    GameData* test = Launch(true);
    EXPECT_EQ(GameData::Instance(), test);
    EXPECT_FALSE(test->gameObject()->survivesSceneLoad());
}

TEST(StringManager, FindChildByNameSearchesDepthFirstInChildOrder) {
    Engine e;
    GameObject* root = e.CreateObject("segment");
    // One "sign" lies three levels down under the first child and another directly under the root.
    // Going depth first exhausts the first child's branch, so the deep one wins; a search level by
    // level would return the other.
    GameObject* first = e.CreateObject("first", root->transform());
    GameObject* inner = e.CreateObject("inner", first->transform());
    GameObject* deep = e.CreateObject("sign", inner->transform());
    e.CreateObject("sign", root->transform());
    e.CreateObject("signs", root->transform());

    EXPECT_EQ(StringManager::FindChildByName(root->transform(), StringManager::Tag_BaseTransName), deep->transform());
    EXPECT_EQ(StringManager::FindChildByName(root->transform(), "inner"), inner->transform());
    EXPECT_EQ(StringManager::FindChildByName(root->transform(), "segment"), nullptr);  // descendants only
    // Names are compared with their letter case, so "Sign" matches nothing in this tree.
    EXPECT_EQ(StringManager::FindChildByName(root->transform(), "Sign"), nullptr);
    EXPECT_EQ(StringManager::FindChildByName(nullptr, "sign"), nullptr);
}

}  // namespace
