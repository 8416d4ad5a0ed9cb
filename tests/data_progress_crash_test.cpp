// Saved progress against the worst a phone does to a game: the process killed in the middle of
// saving, and a store file that was cut short or overwritten. Both go through the game's own
// saving and reading (GameData on the SQLite store), not through the store alone.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/host/PreferenceStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "TestFiles.h"

using namespace vantrell;
namespace fs = std::filesystem;

namespace {

using vantrell::testfiles::ReadFile;
using vantrell::testfiles::RunAndKill;
using vantrell::testfiles::TempDir;

constexpr int kCloths = 8;
constexpr int kRopes = GameData::kRopeSkinCount;

// A killed process loses nothing the kernel already holds, on disk or in memory; a folder in
// memory (when the system has one) keeps the 200 launches from waiting on the disk's syncs.

std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string out = "<cannot open>";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        out = "<error>";
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return out;
}

// Runs the game program headless; its exit code, with stdout and stderr left in `dir`.
int RunGame(const TempDir& dir, std::vector<std::string> args) {
    args.insert(args.begin(), VANTRELL_BINARY);
    return vantrell::testfiles::RunProgram(dir, std::move(args)).code;
}

// One launch of the game's keeper of progress on the store file at `path`, as the launch
// scene makes it, with the skin panel's lists loaded.
struct Launch {
    explicit Launch(const std::string& path) {
        engine.SetStore(OpenPreferenceStore(path));
        GameObject* o = engine.CreateObject("GameData");
        o->SetActive(false);
        data = o->AddComponent<GameData>();
        data->isTest = true;
        o->SetActive(true);
        data->AnalysisClothLockData(kCloths);
        data->AnalysisRopeLockData(kRopes);
    }
    Engine engine;
    GameData* data = nullptr;
};

// The saving the game does, one setter per write. Write number w goes to setter w % kSetters
// with a value made from w, so what the store holds tells which write put it there.
enum Setter { kScore, kCoins, kCloth, kRope, kClothList, kMusic, kSetters };

int ValueOf(Setter s, int w) {
    switch (s) {
        case kRope: return w % kRopes;
        // Cloths 0 to 6 are owned; the last one's entry in the list is what the list setter turns.
        case kCloth: return w % (kCloths - 1);
        case kClothList:
        case kMusic: return (w / kSetters) % 2;
        default: return w;
    }
}

int Held(const GameData& g, Setter s) {
    switch (s) {
        case kScore: return g.score;
        case kCoins: return g.coinAllNum;
        case kCloth: return g.currentClothId;
        case kRope: return g.currentRopeId;
        case kClothList: return g.cloth_lock_list.size() == kCloths ? g.cloth_lock_list.back() : -1;
        case kMusic: return g.isCanPlayBgm;
        case kSetters: break;
    }
    return -1;
}

void Save(GameData& g, int w) {
    Setter s = Setter(w % kSetters);
    int v = ValueOf(s, w);
    switch (s) {
        case kScore: g.SetScore(v); break;
        case kCoins: g.SetCoinAllNum(v); break;
        case kCloth: g.SetCurrentClothId(v); break;
        case kRope: g.SetCurrentRopeId(v); break;
        case kClothList: {
            std::vector<int>& list = g.AnalysisClothLockData(kCloths);
            list.back() = v;
            g.SetCloth_lock_list(list);
            break;
        }
        case kMusic:
            g.SetIsCanPlayBgm(v != 0);
            g.SaveMusicData();
            break;
        case kSetters: break;
    }
}

constexpr int kOpened = -1;

// The child: launches the game on the store, marks the first run done, then saves writes
// first, first+1, ... and reports each one once its setter has returned. Runs until killed.
[[noreturn]] void PlayAndSave(const std::string& path, int first, int reportFd) {
    Log::SetEchoToStderr(false);
    Launch game(path);
    if (!game.engine.store().IsPersistent()) _exit(3);
    game.data->SetIsFirstPlayGame(1);
    // The player owns what the writes below wear, as the skin panel would have it.
    std::vector<int>& cloths = game.data->AnalysisClothLockData(kCloths);
    for (std::size_t i = 0; i + 1 < cloths.size(); ++i) cloths[i] = 1;
    game.data->SetCloth_lock_list(cloths);
    std::vector<int>& ropes = game.data->AnalysisRopeLockData(kRopes);
    for (int& owned : ropes) owned = 1;
    game.data->SetRope_lock_list(ropes);
    if (write(reportFd, &kOpened, sizeof kOpened) != sizeof kOpened) _exit(4);
    for (int w = first; w < first + 10'000'000; ++w) {
        Save(*game.data, w);
        if (write(reportFd, &w, sizeof w) != sizeof w) _exit(4);
    }
    _exit(0);
}

// Runs SQL on the file at `path` as another program would, with the table's rules switched off
// so that rows the game could never write go in.
void RunSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, ("PRAGMA ignore_check_constraints=ON;" + sql).c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> found;
    for (auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
    return found;
}

}  // namespace

// Killed at random moments over 200 launches: every time the store opens cleanly, passes the
// integrity check, and the game reads back every write whose setter had returned (or a later
// one that landed just before the kill), never an older value and never a damaged one.
TEST(ProgressCrash, KilledWhileSavingKeepsEveryWriteThatReturned) {
    TempDir dir(TempDir::Where::MemoryIfAvailable);
    const std::string path = dir / "prefs.sqlite";
    std::mt19937 rng(2024);
    std::map<Setter, int> reported;  // per setter, the last write reported as returned
    int attempted = -1;              // the highest write any child may have started
    int next = 0;
    bool firstRunDone = false;
    int roundsWithWrites = 0;

    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(fmt::format("round {}", round));
        // Most kills land among the writes (after the launch's report and a first write, however
        // slow a loaded machine makes them); every fifth may land while the game is starting.
        const int waitFor = round % 5 != 0 ? 2 : 0;
        const std::vector<int> reports = RunAndKill([&](int fd) { PlayAndSave(path, next, fd); }, waitFor,
                                                    std::chrono::microseconds(rng() % 2001));
        bool wrote = false;
        for (int w : reports) {
            if (w == kOpened) {
                firstRunDone = true;
                continue;
            }
            reported[Setter(w % kSetters)] = w;
            next = w + 2;  // w + 1 may have been saved without being reported
            attempted = w + 1;
            wrote = true;
        }
        roundsWithWrites += wrote;
        if (!wrote && next > 0) attempted = std::max(attempted, next);  // it may have started `next`

        // A kill before the store had made its file leaves nothing to check yet.
        if (fs::exists(path) || attempted >= 0) {
            ASSERT_EQ(IntegrityCheck(path), "ok");
        }
        LogCapture log;
        Launch relaunch(path);
        ASSERT_TRUE(relaunch.engine.store().IsPersistent());
        ASSERT_EQ(log.Count(LogLevel::Error), 0) << log.Lines().front().text;
        const GameData& g = *relaunch.data;
        if (firstRunDone) {
            EXPECT_EQ(g.isFirstPlayGame, 1);
        }
        for (const auto& [setter, last] : reported) {
            // The value of the last reported write, or of any later write of that setter.
            bool found = false;
            for (int v = last; v <= attempted && !found; v += kSetters) found = Held(g, setter) == ValueOf(setter, v);
            ASSERT_TRUE(found) << "setter " << setter << " holds " << Held(g, setter) << ", last reported write "
                               << last << " (value " << ValueOf(setter, last) << ")";
        }
    }
    EXPECT_GT(roundsWithWrites, 150);
}

// A store file cut short or overwritten, as a full disk or a bad copy leaves it: the game
// starts, says so in an error line, keeps the bad file aside untouched, starts fresh, and what
// it saves from then on is kept.
TEST(ProgressCrash, DamagedStoreFileIsKeptAsideAndTheGamePlaysOn) {
    struct Damage {
        const char* name;
        std::function<void(const std::string& path)> apply;
    };
    const Damage damages[] = {
        {"truncated",
         [](const std::string& path) {
             std::error_code ec;
             fs::resize_file(path, fs::file_size(path) / 2 + 100, ec);
         }},
        {"cut to the header",
         [](const std::string& path) {
             std::error_code ec;
             fs::resize_file(path, 60, ec);
         }},
        {"filled with garbage",
         [](const std::string& path) {
             std::mt19937 rng(7);
             std::string junk(fs::file_size(path), '\0');
             for (char& c : junk) c = char(rng());
             std::ofstream(path, std::ios::binary | std::ios::trunc) << junk;
         }},
        {"key index out of step with its rows",
         [](const std::string& path) {
             // Every page is sound on its own, so only the full check finds it; reads and writes of
             // the key then fail for as long as the file is used.
             std::string bytes = ReadFile(path);
             std::size_t row = bytes.find("GameMainData");
             std::size_t indexed = bytes.find("GameMainData", row + 1);
             ASSERT_NE(indexed, std::string::npos);
             bytes[indexed] = 'g';
             std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
         }},
        {"garbage after a good header",
         [](const std::string& path) {
             std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(100);
             f << std::string(8000, '\xab');
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        TempDir dir(TempDir::Where::MemoryIfAvailable);
        const std::string path = dir / "prefs.sqlite";
        {
            // A player with some progress, and enough of it that the file has several pages.
            Launch game(path);
            game.data->SetScore(321);
            game.data->SetCoinAllNum(654);
            for (int i = 0; i < 200; ++i) game.engine.store().SetString(fmt::format("pad{}", i), std::string(80, 'p'));
        }
        ASSERT_FALSE(fs::exists(path + "-wal") && fs::file_size(path + "-wal") > 0) << "the log was not folded in";
        damage.apply(path);
        std::ifstream damagedFile(path, std::ios::binary);
        const std::string damaged((std::istreambuf_iterator<char>(damagedFile)), std::istreambuf_iterator<char>());

        LogCapture log;
        {
            Launch game(path);
            EXPECT_TRUE(log.Contains(LogLevel::Error, "is damaged")) << "no error line for the damaged file";
            ASSERT_TRUE(game.engine.store().IsPersistent());
            // A fresh start: what a new player has, written at once.
            EXPECT_EQ(game.data->Score(), 0);
            EXPECT_EQ(game.data->CoinAllNum(), GameData::kFreshDiamonds);
            EXPECT_EQ(game.data->cloth_lock_list, (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0}));
            game.data->SetCoinAllNum(90);
            game.data->SetScore(12);
        }
        std::vector<fs::path> aside;
        for (auto& entry : fs::directory_iterator(dir.Path())) {
            std::string name = entry.path().filename().string();
            if (name.starts_with("prefs.sqlite.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
                aside.push_back(entry.path());
        }
        ASSERT_EQ(aside.size(), 1u);
        std::ifstream asideFile(aside[0], std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(asideFile)), std::istreambuf_iterator<char>()), damaged)
            << "the bad file was changed";

        log.Clear();
        Launch next(path);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_EQ(next.data->Score(), 12);
        EXPECT_EQ(next.data->CoinAllNum(), 90);
        EXPECT_EQ(IntegrityCheck(path), "ok");
    }
}

// The program itself on a store file of garbage: it starts, says so in its trace, keeps the
// file aside, plays on a fresh store, and the next start finds that store sound.
TEST(ProgressCrash, TheProgramStartsOnAGarbageStoreFile) {
    TempDir dir(TempDir::Where::MemoryIfAvailable);
    const fs::path data = dir.Path() / "data";
    fs::create_directories(data);
    std::string junk(16384, '\0');
    std::mt19937 rng(11);
    for (char& c : junk) c = char(rng());
    std::ofstream(data / "prefs.sqlite", std::ios::binary) << junk;

    auto run = [&](const char* trace) {
        return RunGame(dir, {"--headless", "--seed", "3", "--duration", "2", "--data-dir", data.string(), "--trace",
                             dir / trace});
    };
    ASSERT_EQ(run("first.jsonl"), 0) << ReadFile(dir / "stderr.txt");
    const std::string first = ReadFile(dir / "first.jsonl");
    const std::size_t damaged = first.find("is damaged");
    ASSERT_NE(damaged, std::string::npos) << first;
    EXPECT_NE(first.rfind("\"level\":\"error\"", damaged), std::string::npos);
    // The fresh store takes the new player's progress after the line that said so.
    EXPECT_NE(first.find("\"ev\":\"store\",\"key\":\"GameMainData\",\"value\":\"0/50\"", damaged), std::string::npos)
        << first;
    std::vector<fs::path> aside;
    for (auto& entry : fs::directory_iterator(data))
        if (entry.path().filename().string().starts_with("prefs.sqlite.corrupt-")) aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), junk);

    ASSERT_EQ(run("second.jsonl"), 0) << ReadFile(dir / "stderr.txt");
    const std::string second = ReadFile(dir / "second.jsonl");
    EXPECT_EQ(second.find("\"level\":\"error\""), std::string::npos) << second;
    EXPECT_EQ(second.find("GameMainData"), std::string::npos) << "the progress was not kept: " << second;
    EXPECT_EQ(IntegrityCheck((data / "prefs.sqlite").string()), "ok");
}

// Files at the store's path that are valid databases but not the game's store, and stores with
// rows the game could never have written. A file that is not ours is left byte for byte, set
// aside by name with one line, and a fresh store starts; a bad row is skipped with a line naming
// its key, and every other key stays.
TEST(ProgressCrash, AFileThatIsNotOursIsLeftByteForByteAndABadRowOnlyCostsItsKey) {
    const std::string ours =
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL CHECK(key <> ''), kind INTEGER NOT NULL CHECK(kind IN "
        "(0, 1)), value NOT NULL);"
        "INSERT INTO prefs VALUES('GameMainData', 0, '321/654');";
    struct Row {
        const char* name;
        std::string sql;  // run on an empty file; "" leaves a zero-byte file
        bool foreign;
        const char* line;  // a fragment of the one line it gives
        int score, coins;  // what the game reads at launch
    };
    const Row rows[] = {
        {"another application's database",
         "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes(body) VALUES('shopping');", true,
         "holds the table \"notes\"", 0, 50},
        {"a prefs table without its primary key",
         "CREATE TABLE prefs(key TEXT, kind INTEGER, value); INSERT INTO prefs VALUES('GameMainData', 0, '5/6');",
         true, "not laid out as the game's", 0, 50},
        {"a prefs table of other columns", "CREATE TABLE prefs(name TEXT PRIMARY KEY, data BLOB);", true,
         "not laid out as the game's", 0, 50},
        {"our table beside another one", ours + "CREATE TABLE extra(x);", true, "holds the table \"extra\"", 0, 50},
        {"our table with a trigger", ours + "CREATE TRIGGER t AFTER INSERT ON prefs BEGIN SELECT 1; END;", true,
         "holds the trigger \"t\"", 0, 50},
        {"a row of an unknown kind", ours + "INSERT INTO prefs VALUES('Skin_SelectedID', 5, '2/3');", false,
         "\"Skin_SelectedID\" is not one the game writes (unknown kind)", 321, 654},
        {"a row that is not even an integer kind", ours + "INSERT INTO prefs VALUES('Music', 'x', 'True/True/True');",
         false, "\"Music\" is not one the game writes", 321, 654},
        {"a zero-byte file", "", false, "is an empty file (0 bytes)", 0, 50},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir(TempDir::Where::MemoryIfAvailable);
        const std::string path = dir / "prefs.sqlite";
        if (row.sql.empty()) std::ofstream(path, std::ios::binary).flush();
        else RunSql(path, row.sql);
        const std::string before = ReadFile(path);

        LogCapture log;
        {
            Launch game(path);
            ASSERT_TRUE(game.engine.store().IsPersistent());
            EXPECT_EQ(game.data->Score(), row.score);
            EXPECT_EQ(game.data->CoinAllNum(), row.coins);
            int said = 0;
            for (const LogLine& line : log.Lines()) said += line.text.find(row.line) != std::string::npos;
            EXPECT_EQ(said, 1) << "the line naming what was found";
            game.data->SetCoinAllNum(777);
        }
        std::vector<fs::path> aside = FilesStartingWith(dir.Path(), "prefs.sqlite.not-ours-");
        if (row.foreign) {
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(ReadFile(aside[0]), before) << "the other program's file was changed";
            EXPECT_TRUE(log.Contains(LogLevel::Error, "moved it unchanged to"));
        } else {
            EXPECT_TRUE(aside.empty());
        }
        EXPECT_TRUE(FilesStartingWith(dir.Path(), "prefs.sqlite.corrupt-").empty());
        // What the game saves from then on is kept, and the next launch finds nothing to say.
        log.Clear();
        Launch next(path);
        EXPECT_EQ(next.data->CoinAllNum(), 777);
        EXPECT_EQ(next.data->Score(), row.score);
        // A bad row stays until the game writes its key; everything else is as the game writes it.
        if (row.foreign || row.sql.empty()) {
            EXPECT_EQ(IntegrityCheck(path), "ok");
        }
    }
}

// Two copies of the game on one data folder: the second writes nothing, says which folder is
// taken in one line and exits with 1. A holder killed with SIGKILL leaves the folder free.
TEST(ProgressCrash, ASecondProcessOnTheFolderIsTurnedAwayAndAKilledOneLeavesItFree) {
    TempDir dir(TempDir::Where::MemoryIfAvailable);
    const fs::path data = dir.Path() / "data";
    const std::string path = (data / "prefs.sqlite").string();
    {
        Launch game(path);
        game.data->SetScore(1869);
        game.data->SetCoinAllNum(1869);
    }
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // The first copy: holds the folder for as long as it lives.
        close(fds[0]);
        Log::SetEchoToStderr(false);
        std::string inUse;
        auto store = OpenPreferenceStore(path, &inUse);
        char ok = store ? 1 : 0;
        if (write(fds[1], &ok, 1) != 1) _exit(4);
        for (;;) pause();
    }
    close(fds[1]);
    char opened = 0;
    ASSERT_EQ(read(fds[0], &opened, 1), 1);
    close(fds[0]);
    ASSERT_EQ(opened, 1);
    const std::string before = ReadFile(path);

    auto run = [&] {
        return vantrell::testfiles::RunProgram(dir, {VANTRELL_BINARY, "--headless", "--autoplay", "--seed", "2",
                                                     "--duration", "20", "--data-dir", data.string()});
    };
    auto second = run();
    EXPECT_EQ(second.code, 1);
    EXPECT_EQ(second.err, fmt::format("vantrell: the data folder {} is in use by another copy of the game (process "
                                      "{}); only one may play on it at a time\n",
                                      data.string(), holder));
    EXPECT_EQ(ReadFile(path), before) << "the second copy wrote the folder";
    // In the same process too: the lock belongs to the folder, not to a process's first opening.
    std::string inUse;
    EXPECT_EQ(OpenPreferenceStore(path, &inUse), nullptr);
    EXPECT_NE(inUse.find(data.string()), std::string::npos);

    kill(holder, SIGKILL);
    int status = 0;
    waitpid(holder, &status, 0);
    auto after = run();
    EXPECT_EQ(after.code, 0) << after.err;
    Launch game(path);
    EXPECT_GE(game.data->Score(), 1869) << "the progress of the first copy was lost";
    EXPECT_GE(game.data->CoinAllNum(), 1869) << "the progress of the first copy was lost";
}
