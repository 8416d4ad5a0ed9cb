// The preference store kept in an SQLite file: one row per key, holding its kind and value.
//
// The journal is a write-ahead log with synchronous=NORMAL: a commit is in the log before the
// write returns, so a killed process keeps every write that returned. Only a power cut can drop
// the last few commits, which for saved progress is worth the eight-fold faster writes.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <ctime>
#include <filesystem>
#include <system_error>

#include <fmt/chrono.h>

#include "engine/core/Log.h"
#include "engine/host/PreferenceStore.h"

namespace vantrell {

namespace {

namespace fs = std::filesystem;

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

constexpr int kText = 0;
constexpr int kInt = 1;

// The CHECK on the key keeps empty names out, so a batch holding one fails and rolls back whole.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL CHECK(key <> ''), "
    "kind INTEGER NOT NULL CHECK(kind IN (0, 1)), "
    "value NOT NULL)";

enum class OpenResult { Ok, Damaged, Failed };

class SqlitePreferenceStore final : public PreferenceStore {
public:
    ~SqlitePreferenceStore() override {
        // Statements go before the connection they belong to.
        get_.reset();
        put_.reset();
        eraseAll_.reset();
        if (db_) sqlite3_close(db_);
    }

    // Opens the file and checks it. On failure `why` says what went wrong and the store is unusable.
    OpenResult Open(const std::string& path, std::string& why) {
        int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, why);
        // Another copy of the game holding the file may delay a write this long, never a frame for longer.
        sqlite3_busy_timeout(db_, 250);
        std::string check;
        // The full check, not the quick one: the quick one passes a file whose key index no longer
        // matches its rows, and every read and write of such a store then fails for the whole
        // launch. The store holds a handful of keys, so the full check costs no more.
        if (!QueryText("PRAGMA integrity_check", check)) return Fail(sqlite3_errcode(db_), why);
        if (check != "ok") {
            // The report runs to one line per damaged page; the first few say enough for the log.
            std::replace(check.begin(), check.end(), '\n', ' ');
            why = "integrity_check: " + check.substr(0, 160);
            return OpenResult::Damaged;
        }
        std::string mode;
        if (!QueryText("PRAGMA journal_mode=WAL", mode)) return Fail(sqlite3_errcode(db_), why);
        if (mode != "wal") {
            why = "journal mode stays " + mode;
            return OpenResult::Failed;
        }
        if (sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
            return Fail(sqlite3_errcode(db_), why);
        if (sqlite3_db_readonly(db_, "main") == 1) {
            why = "the file is read-only";
            return OpenResult::Failed;
        }
        if (!Prepare("SELECT kind, value FROM prefs WHERE key = ?1", get_) ||
            !Prepare("INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", put_) ||
            !Prepare("DELETE FROM prefs", eraseAll_))
            return Fail(sqlite3_errcode(db_), why);
        return OpenResult::Ok;
    }

    bool HasKey(std::string_view key) const override { return Find(key, [](sqlite3_stmt*) {}); }

    std::optional<std::string> GetString(std::string_view key) const override {
        std::optional<std::string> text;
        Find(key, [&](sqlite3_stmt* s) {
            if (sqlite3_column_int(s, 0) == kText && sqlite3_column_type(s, 1) == SQLITE_TEXT)
                text.emplace(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)), sqlite3_column_bytes(s, 1));
        });
        return text;
    }
    std::optional<int> GetInt(std::string_view key) const override {
        std::optional<int> number;
        Find(key, [&](sqlite3_stmt* s) {
            if (sqlite3_column_int(s, 0) != kInt || sqlite3_column_type(s, 1) != SQLITE_INTEGER) return;
            sqlite3_int64 v = sqlite3_column_int64(s, 1);
            if (v >= INT_MIN && v <= INT_MAX) number = int(v);
        });
        return number;
    }

    bool SetString(std::string_view key, std::string_view value) override {
        return WriteBatch({Write{std::string(key), false, std::string(value), 0}});
    }
    bool SetInt(std::string_view key, int value) override {
        return WriteBatch({Write{std::string(key), true, {}, value}});
    }

    bool EraseAll() override {
        if (!Step(eraseAll_.get())) {
            Log::Errorf("preference store: could not erase the entries: {}", sqlite3_errmsg(db_));
            return false;
        }
        Notify(Write{}, true);
        return true;
    }

    bool WriteBatch(const std::vector<Write>& writes) override {
        // A single write commits on its own; a batch needs a transaction to be all or none.
        bool transaction = writes.size() > 1;
        if (transaction && sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return Failed(writes, nullptr);
        for (const Write& w : writes) {
            if (!Put(w)) return Failed(writes, &w);
        }
        if (transaction && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            return Failed(writes, nullptr);
        for (const Write& w : writes) Notify(w);
        return true;
    }

    bool IsPersistent() const override { return true; }

private:
    OpenResult Fail(int rc, std::string& why) const {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        int primary = rc & 0xff;
        return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? OpenResult::Damaged : OpenResult::Failed;
    }

    // Runs a statement and gives the first column of its first row.
    bool QueryText(const char* sql, std::string& out) {
        Statement s(nullptr, &sqlite3_finalize);
        if (!Prepare(sql, s)) return false;
        int rc = sqlite3_step(s.get());
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(s.get(), 0);
            out = text ? reinterpret_cast<const char*>(text) : "";
            return true;
        }
        return false;
    }

    bool Prepare(const char* sql, Statement& out) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) return false;
        out.reset(s);
        return true;
    }

    // Steps a statement that returns no rows, then makes it ready for the next use.
    static bool Step(sqlite3_stmt* s) {
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rc == SQLITE_DONE;
    }

    bool Put(const Write& w) {
        sqlite3_stmt* s = put_.get();
        sqlite3_bind_text(s, 1, w.key.data(), int(w.key.size()), SQLITE_STATIC);
        sqlite3_bind_int(s, 2, w.isInt ? kInt : kText);
        if (w.isInt) sqlite3_bind_int64(s, 3, w.number);
        else sqlite3_bind_text(s, 3, w.text.data(), int(w.text.size()), SQLITE_STATIC);
        return Step(s);
    }

    // Looks the key up and hands its row to `read`; false when the key is missing.
    template <typename Read>
    bool Find(std::string_view key, Read read) const {
        sqlite3_stmt* s = get_.get();
        sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_STATIC);
        int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) read(s);
        else if (rc != SQLITE_DONE) Log::Errorf("preference store: could not read \"{}\": {}", key, sqlite3_errmsg(db_));
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rc == SQLITE_ROW;
    }

    // Rolls back whatever part of the batch went in and reports it; `at` is the entry that failed.
    bool Failed(const std::vector<Write>& writes, const Write* at) {
        std::string error = sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        if (writes.size() == 1)
            Log::Errorf("preference store: could not write \"{}\": {}", writes[0].key, error);
        else if (at)
            Log::Errorf("preference store: batch of {} writes not kept, \"{}\" failed: {}", writes.size(), at->key,
                        error);
        else
            Log::Errorf("preference store: batch of {} writes not kept: {}", writes.size(), error);
        return false;
    }

    sqlite3* db_ = nullptr;
    Statement get_{nullptr, &sqlite3_finalize};
    Statement put_{nullptr, &sqlite3_finalize};
    Statement eraseAll_{nullptr, &sqlite3_finalize};
};

// A name beside `path` that is not taken yet: <file>.corrupt-<UTC time>, with a counter if needed.
fs::path AsideName(const fs::path& path) {
    std::string base = fmt::format("{}.corrupt-{:%Y%m%d-%H%M%S}", path.string(), fmt::gmtime(std::time(nullptr)));
    fs::path aside = base;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec); ++n) aside = fmt::format("{}-{}", base, n);
    return aside;
}

// Moves a damaged store and its log files aside, so nothing the player had is deleted.
bool MoveAside(const fs::path& path, const fs::path& aside) {
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) return false;
    // A stale write-ahead log must not be replayed into the fresh file.
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path side = path.string() + suffix;
        if (fs::exists(side, ec)) fs::rename(side, aside.string() + suffix, ec);
    }
    return true;
}

std::unique_ptr<PreferenceStore> MemoryFallback(const std::string& path, const std::string& why) {
    Log::Errorf("preference store: cannot open {} ({}); progress will not be kept", path, why);
    return MakeMemoryStore();
}

}  // namespace

std::unique_ptr<PreferenceStore> OpenPreferenceStore(const std::string& path) {
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) return MemoryFallback(path, ec.message());

    std::string why;
    auto store = std::make_unique<SqlitePreferenceStore>();
    OpenResult result = store->Open(path, why);
    if (result == OpenResult::Damaged) {
        store.reset();
        fs::path aside = AsideName(path);
        if (!MoveAside(path, aside)) return MemoryFallback(path, "damaged and cannot be moved aside: " + why);
        Log::Errorf("preference store: {} is damaged ({}); moved it to {} and started a fresh store", path, why,
                    aside.string());
        store = std::make_unique<SqlitePreferenceStore>();
        result = store->Open(path, why);
    }
    if (result != OpenResult::Ok) return MemoryFallback(path, why);
    return store;
}

}  // namespace vantrell
