/*
 * Puts the preference stores through ordinary use, damage, locked files and sudden kills, and
 * looks at the SQLite files with connections of its own. StoreTest holds the behaviour the memory
 * and file stores share and runs once for each, while FileStoreTest covers what needs a real file.
 * Where lasting matters, values are written, the store is closed or its process killed, and a
 * fresh store reads them back. The kill test compares the file with what a child process reported
 * through a pipe. The last test drives WalCheckpointer directly on a plain SQLite connection.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <thread>

#include "engine/core/Log.h"
#include "engine/host/PreferenceStore.h"
#include "backends/sqlite/WalCheckpointer.h"
#include "TestFiles.h"

using namespace vantrell;
namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

using vantrell::testfiles::RunAndKill;
using vantrell::testfiles::TempDir;

// A fresh folder per test, removed afterwards (permissions restored first so removal works).

// First column of the first row of `sql`, run on a connection of our own (not the store's).
std::string QueryText(const std::string& path, const char* sql) {
    // The result tells failures apart: "<cannot open>" when the file won't open, "<error>" when
    // the statement is bad or gives no row.
    sqlite3* db = nullptr;
    std::string out = "<cannot open>";
    // Opened without the create flag, so asking about a missing file doesn't make one.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        out = "<error>";
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        // Has to come before the close, which SQLite refuses while a statement is open. Finalizing
        // null after a failed prepare does nothing.
        sqlite3_finalize(s);
    }
    // Closed even when opening failed, because SQLite may still have handed out a handle.
    sqlite3_close(db);
    return out;
}

// A copy of what the observer was told in one call, comparable so that a test can check a whole
// sequence at once.
struct Seen {
    std::string key;
    bool isInt;
    std::string text;
    int number;
    bool erase;
    bool operator==(const Seen&) const = default;
};

void Watch(PreferenceStore& store, std::vector<Seen>& seen) {
    // Holds the list by reference, so the list must live as long as writes are made to the store.
    store.SetObserver([&seen](const PreferenceStore::Write& w, bool erase) {
        seen.push_back({w.key, w.isInt, w.text, w.number, erase});
    });
}

// ---------------------------------------------------------------- behaviour both stores share

struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<PreferenceStore>(const TempDir&)> open;
};

// GoogleTest finds this by its name and prints the store's name for the parameter.
void PrintTo(const StoreKind& kind, std::ostream* os) { *os << kind.name; }

class StoreTest : public testing::TestWithParam<StoreKind> {
protected:
    // Declared before the store because opening needs the folder; on the way out the store is
    // destroyed first, while its folder still exists.
    TempDir dir;
    std::unique_ptr<PreferenceStore> store = GetParam().open(dir);
};

// A value of the other kind is still the player's: it reads as its text, and as a number when
// its text is one.
TEST_P(StoreTest, TheOtherKindReadsAsItsTextAndAWriteReplacesTheKind) {
    ASSERT_TRUE(store->SetString("text", "7"));
    ASSERT_TRUE(store->SetInt("number", 7));
    ASSERT_TRUE(store->SetString("words", "0/50"));
    EXPECT_EQ(store->GetString("text"), "7");
    EXPECT_EQ(store->GetInt("text"), 7);
    EXPECT_EQ(store->GetInt("number"), 7);
    EXPECT_EQ(store->GetString("number"), "7");
    EXPECT_EQ(store->GetString("words"), "0/50");
    EXPECT_EQ(store->GetInt("words"), std::nullopt);
    // Text reads as a number only if all of it is a plain decimal that fits an int. Spaces, a plus
    // sign, a fraction and hex all fail, and 2147483648 is one past INT_MAX.
    for (const char* notAWholeNumber : {"", " 7", "7 ", "+7", "7.0", "2147483648", "0x10"}) {
        ASSERT_TRUE(store->SetString("odd", notAWholeNumber));
        EXPECT_EQ(store->GetInt("odd"), std::nullopt) << notAWholeNumber;
    }
    EXPECT_FALSE(store->HasKey("missing"));
    EXPECT_EQ(store->GetString("missing"), std::nullopt);
    EXPECT_EQ(store->GetInt("missing"), std::nullopt);

    // The key held the text "7" until now; the int takes its place, so both getters give the new
    // value.
    ASSERT_TRUE(store->SetInt("text", -3));
    EXPECT_EQ(store->GetInt("text"), -3);
    EXPECT_EQ(store->GetString("text"), "-3");
}

TEST_P(StoreTest, BatchIsAllOrNone) {
    ASSERT_TRUE(store->SetString("a", "old"));
    std::vector<Seen> seen;
    Watch(*store, seen);
    LogCapture log;

    // The empty key is refused, after "a" has already gone in within the batch.
    EXPECT_FALSE(store->WriteBatch({{"a", false, "new", 0}, {"", true, "", 1}, {"c", true, "", 3}}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "preference store"));
    // The write to "a" that came before the refused key has been undone, and "c" after it was
    // never kept.
    EXPECT_EQ(store->GetString("a"), "old");
    EXPECT_FALSE(store->HasKey("c"));
    // The observer isn't told of the writes in a batch that failed, not even the one that had gone
    // in.
    EXPECT_TRUE(seen.empty());

    EXPECT_TRUE(store->WriteBatch({{"a", false, "new", 0}, {"b", true, "", 2}, {"c", true, "", 3}}));
    EXPECT_EQ(store->GetString("a"), "new");
    EXPECT_EQ(store->GetInt("b"), 2);
    EXPECT_EQ(store->GetInt("c"), 3);
    EXPECT_EQ(seen, (std::vector<Seen>{{"a", false, "new", 0, false}, {"b", true, "", 2, false},
                                       {"c", true, "", 3, false}}));
}

TEST_P(StoreTest, ObserverSeesEachWriteThatWasKept) {
    std::vector<Seen> seen;
    Watch(*store, seen);
    LogCapture log;
    ASSERT_TRUE(store->SetString("GameMainData", "0/50"));
    ASSERT_TRUE(store->SetInt("FirstGame", 1));
    EXPECT_FALSE(store->SetInt("", 5));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    ASSERT_TRUE(store->EraseAll());

    // The refused empty key is missing from the list. EraseAll shows up as one entry with an empty
    // key and the erase flag, not as one entry per key.
    EXPECT_EQ(seen, (std::vector<Seen>{{"GameMainData", false, "0/50", 0, false},
                                       {"FirstGame", true, "", 1, false},
                                       {"", false, "", 0, true}}));
    EXPECT_FALSE(store->HasKey("GameMainData"));
    EXPECT_FALSE(store->HasKey("FirstGame"));
}

TEST_P(StoreTest, ValuesComeBackByteForByte) {
    // Quotes, text that looks like SQL, multi-byte characters and a zero byte in the middle must
    // all survive unchanged.
    const std::string texts[] = {"", "0/50", "True/False/True", "数据有误", "'); DROP TABLE prefs; --", "a\0b"s};
    for (const auto& text : texts) {
        ASSERT_TRUE(store->SetString("k", text));
        EXPECT_EQ(store->GetString("k"), text);
        // Each text serves as a key as well, apart from the empty one, which the store refuses as
        // a key.
        ASSERT_TRUE(store->SetString(text.empty() ? "empty" : text, "v")) << "text used as a key";
    }
    for (int n : {0, -1, INT_MAX, INT_MIN}) {
        ASSERT_TRUE(store->SetInt("n", n));
        EXPECT_EQ(store->GetInt("n"), n);
    }
}

// Runs each shared test once per store; the last lambda ends the test names in Memory or File.
INSTANTIATE_TEST_SUITE_P(
    Stores, StoreTest,
    testing::Values(StoreKind{"Memory", [](const TempDir&) { return MakeMemoryStore(); }},
                    StoreKind{"File", [](const TempDir& d) { return OpenPreferenceStore(d / "prefs.db"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the file store

TEST(FileStoreTest, WritesOutliveTheStoreAndFoldersAreCreated) {
    TempDir dir;
    const std::string path = dir / "deep/er/prefs.db";
    {
        // The inner scope closes this store, so the values below can only come from the file.
        auto store = OpenPreferenceStore(path);
        ASSERT_TRUE(store->IsPersistent());
        ASSERT_TRUE(store->SetString("GameMainData", "120/75"));
        ASSERT_TRUE(store->SetInt("FirstGame", 1));
        ASSERT_TRUE(store->WriteBatch({{"Music", false, "False/True/True", 0}, {"Count", true, "", -42}}));
    }
    auto store = OpenPreferenceStore(path);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetString("GameMainData"), "120/75");
    EXPECT_EQ(store->GetInt("FirstGame"), 1);
    EXPECT_EQ(store->GetString("Music"), "False/True/True");
    EXPECT_EQ(store->GetInt("Count"), -42);
    // The journal mode is recorded in the file, so a separate connection sees what the store
    // chose.
    EXPECT_EQ(QueryText(path, "PRAGMA journal_mode"), "wal");
}

TEST(FileStoreTest, DamagedFileIsMovedAsideAndAFreshStoreOpens) {
    struct Damage {
        const char* name;
        std::function<void(const std::string&)> apply;
    };
    const Damage damages[] = {
        {"not a database", [](const std::string& path) { std::ofstream(path) << "these are not the pages you want"; }},
        {"garbled pages",
         [](const std::string& path) {
             {
                 // 200 values of 100 bytes take up some 20000 bytes, well past the stretch
                 // overwritten below. The scope closes the store before the file is changed behind
                 // its back.
                 auto store = OpenPreferenceStore(path);
                 for (int i = 0; i < 200; ++i) store->SetString(fmt::format("key{}", i), std::string(100, 'x'));
             }
             std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
             // Overwrites bytes 4096 to 8191 and leaves the header at the start alone, so the file
             // still looks like a database until its pages are read.
             f.seekp(4096);
             f << std::string(4096, '\xab');
         }},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        TempDir dir;
        const std::string path = dir / "prefs.db";
        damage.apply(path);
        // Taken before the store opens, to show later that the file set aside is the damaged one
        // at its full size.
        const auto damagedSize = fs::file_size(path);

        LogCapture log;
        auto store = OpenPreferenceStore(path);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "is damaged"));
        ASSERT_TRUE(store->IsPersistent());
        // Nothing is rescued from the damaged file; the new store starts empty.
        EXPECT_FALSE(store->HasKey("key1"));
        ASSERT_TRUE(store->SetString("GameMainData", "0/50"));
        store.reset();

        std::vector<fs::path> aside;
        for (auto& entry : fs::directory_iterator(dir.Path()))
            if (entry.path().filename().string().starts_with("prefs.db.corrupt-")) aside.push_back(entry.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(fs::file_size(aside[0]), damagedSize);

        // Drops the damage report from the first open, so the count below speaks only for the
        // second, which must find a healthy file.
        log.Clear();
        EXPECT_EQ(OpenPreferenceStore(path)->GetString("GameMainData"), "0/50");
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

TEST(FileStoreTest, NoFileAtAllFallsBackToMemory) {
    TempDir dir;
    std::ofstream(dir / "plain-file") << "x";
    fs::create_directories(dir / "locked");
    // Can be listed and entered but not written to, so the store can't create its file there.
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    // root writes into read-only folders anyway; a file standing where a folder should be stops everyone.
    std::vector<std::string> paths = {dir / "plain-file/prefs.db"};
    if (geteuid() != 0) paths.push_back(dir / "locked/prefs.db");

    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        LogCapture log;
        auto store = OpenPreferenceStore(path);
        // The fallback still takes writes and reads them back, but says that it doesn't persist.
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "progress will not be kept"));
        EXPECT_TRUE(store->SetInt("FirstGame", 1));
        EXPECT_EQ(store->GetInt("FirstGame"), 1);
    }

    // A path longer than SQLite takes: said with the limit, and no folder is left for it. One
    // byte shorter opens.
    auto deep = [&](std::size_t bytes) {
        // Builds a path of exactly the wanted length from 100-byte folder names, then one folder
        // that fills the gap. If "deep" ends at byte 100 and 505 are wanted, three folders reach
        // 403, and 92 more letters, a slash and "/prefs.db" make 505.
        fs::path p = dir.Path() / "deep";
        while (p.string().size() + 101 + std::string("/prefs.db").size() < bytes) p /= std::string(100, 'd');
        p /= std::string(bytes - p.string().size() - 1 - std::string("/prefs.db").size(), 'e');
        return (p / "prefs.db").string();
    };
    {
        LogCapture log;
        const std::string tooLong = deep(505);
        ASSERT_EQ(tooLong.size(), 505u);
        auto store = OpenPreferenceStore(tooLong);
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "is 505 bytes long, and a store path may be at most 504"));
        // The length is checked before any folder is created.
        EXPECT_FALSE(fs::exists(dir.Path() / "deep"));
    }
    const std::string longest = deep(504);
    ASSERT_EQ(longest.size(), 504u);
    EXPECT_TRUE(OpenPreferenceStore(longest)->IsPersistent());
}

TEST(FileStoreTest, WriteBlockedByAnotherConnectionFailsAndIsReported) {
    TempDir dir;
    const std::string path = dir / "prefs.db";
    auto store = OpenPreferenceStore(path);
    ASSERT_TRUE(store->SetString("GameMainData", "0/50"));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // Holds the write lock until the rollback, so the store's writes can't get in.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture log;
        EXPECT_FALSE(store->SetString("GameMainData", "10/60"));
        EXPECT_FALSE(store->WriteBatch({{"a", true, "", 1}, {"b", true, "", 2}}));
        // One error per failed call: the batch of two writes counts once.
        EXPECT_EQ(log.Count(LogLevel::Error), 2);
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // The old value is intact, and the same store can write again once the lock is gone, without
    // being reopened.
    EXPECT_EQ(store->GetString("GameMainData"), "0/50");
    EXPECT_TRUE(store->SetString("GameMainData", "10/60"));
    EXPECT_EQ(store->GetString("GameMainData"), "10/60");
}

// Can't be mistaken for a written value, since those count up from zero.
constexpr int kOpened = -1;

// The writer child: reports kOpened once the store is open, then writes values start, start+1, ...
// (ints and texts over eight keys) and reports each value through the pipe once its write has
// returned. It runs until it is killed.
[[noreturn]] void RunWriter(const std::string& path, int start, int reportFd) {
    // Leaves only through _exit, which skips the exit handlers and buffered output inherited from
    // the test process. The codes say why: 2 a write failed, 3 the store isn't persistent, 4 the
    // pipe failed.
    auto store = OpenPreferenceStore(path);
    if (!store->IsPersistent()) _exit(3);
    if (write(reportFd, &kOpened, sizeof kOpened) != sizeof kOpened) _exit(4);
    for (int v = start; v < start + 1'000'000; ++v) {
        // Eight is even, so a key always gets the same kind of value: k3 gets 3, 11 and 19 as
        // text, k4 gets 4, 12 and 20 as ints.
        const std::string key = fmt::format("k{}", v % 8);
        bool kept = v % 2 ? store->SetString(key, std::to_string(v)) : store->SetInt(key, v);
        if (!kept) _exit(2);
        // Reported only after the store has said yes, so the parent may count each reported value
        // as kept.
        if (write(reportFd, &v, sizeof v) != sizeof v) _exit(4);
    }
    _exit(0);
}

TEST(FileStoreTest, KilledWriterLosesNoWriteThatReturned) {
    TempDir dir;
    const std::string path = dir / "prefs.db";
    // A fixed seed gives the same run of kill delays, 0 to 3000 microseconds, each time.
    std::mt19937 rng(12345);
    std::map<std::string, int> reported;  // latest value reported per key, over all rounds
    int next = 0;
    int roundsWithWrites = 0;

    // All rounds share one file, so harm done by one kill is carried into the rounds after it.
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(fmt::format("round {}", round));
        // Most kills land among the writes; every fourth may land while the store is opening.
        const std::vector<int> reports = RunAndKill([&](int fd) { RunWriter(path, next, fd); }, round % 4 != 0 ? 1 : 0,
                                                    std::chrono::microseconds(rng() % 3001));
        bool wrote = false;
        for (int v : reports) {
            if (v == kOpened) continue;
            reported[fmt::format("k{}", v % 8)] = v;
            next = v + 2;  // v + 1 may have been written without being reported
            wrote = true;
        }
        roundsWithWrites += wrote;

        // A kill during the very first open may come before the file exists at all.
        if (std::filesystem::exists(path)) {
            // Checked before the store opens, because the store would move a damaged file aside
            // and hide the harm.
            ASSERT_EQ(QueryText(path, "PRAGMA integrity_check"), "ok");
        }
        LogCapture log;
        auto store = OpenPreferenceStore(path);
        ASSERT_TRUE(store->IsPersistent());
        // An error here would mean the store found damage or fell back to memory.
        ASSERT_EQ(log.Count(LogLevel::Error), 0);
        for (const auto& [key, value] : reported) {
            // A later write to the key may have landed before the kill, never an earlier one.
            int held = value % 2 ? std::stoi(store->GetString(key).value_or("-1")) : store->GetInt(key).value_or(-1);
            // If 11 was the last value reported for k3, the file may hold 11 or 19 but not 3. The
            // remainder check catches a value that belongs to another key.
            ASSERT_TRUE(held >= value && held % 8 == value % 8) << key << " holds " << held << ", reported " << value;
        }
    }
    // If every kill came before the first write, the rounds above would have proved nothing.
    EXPECT_GT(roundsWithWrites, 0);
}

// The log is copied back into the file by the checkpointer's own connection while the writer
// goes on writing, never by the writer itself; every commit is kept across the copies.
TEST(FileStoreTest, TheLogIsCopiedOffTheWritingConnection) {
    TempDir dir;
    const std::string path = dir / "prefs.db";
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer,
                           "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; "
                           "CREATE TABLE t(k INTEGER PRIMARY KEY, v TEXT NOT NULL)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Reads after how many log pages a commit on the writer's connection copies the log back; 0
    // means never, and -1 here means the query failed.
    auto autoCopy = [&] {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(writer, "PRAGMA wal_autocheckpoint", -1, &s, nullptr);
        int pages = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
        sqlite3_finalize(s);
        return pages;
    };
    EXPECT_GT(autoCopy(), 0);
    auto checkpointer = WalCheckpointer::Start(writer, path);
    ASSERT_TRUE(checkpointer);
    EXPECT_EQ(autoCopy(), 0);  // the writer no longer copies inside a commit

    int written = 0;
    const std::string filler(3000, 'x');  // about a page a row
    // If the copies never come, the test fails after about 20 s instead of hanging.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (checkpointer->copies() < 3 && std::chrono::steady_clock::now() < deadline) {
        for (int i = 0; i < 100; ++i, ++written) {
            // Keys repeat after 500 rows, so the log keeps growing while the table stays small.
            // The number before the filler tells which write a row came from.
            std::string sql = fmt::format("INSERT OR REPLACE INTO t VALUES({}, '{}{}')", written % 500, written, filler);
            // Each insert is its own commit, and none may fail while the other connection is
            // copying.
            ASSERT_EQ(sqlite3_exec(writer, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        }
    }
    EXPECT_GE(checkpointer->copies(), 3);
    // Must go before the writer is closed: ending it turns the writer's own copying back on, as
    // the next line checks.
    checkpointer.reset();
    EXPECT_GT(autoCopy(), 0);  // without the thread the writer copies for itself again
    sqlite3_close(writer);

    EXPECT_EQ(QueryText(path, "PRAGMA integrity_check"), "ok");
    // One row per key: as many as were written, up to 500.
    EXPECT_EQ(QueryText(path, "SELECT count(*) FROM t"), std::to_string(std::min(written, 500)));
    // Looks for the very last commit. After 700 writes that is 699 under key 199, and the first
    // three characters of its value must read "699".
    EXPECT_EQ(QueryText(path, fmt::format("SELECT substr(v, 1, {}) FROM t WHERE k = {}",
                                          std::to_string(written - 1).size(), (written - 1) % 500).c_str()),
              std::to_string(written - 1));
}

}  // namespace
