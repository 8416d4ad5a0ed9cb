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
#include <set>
#include <system_error>

#include <fmt/chrono.h>

#include "backends/sqlite/FolderLock.h"
#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/host/PreferenceStore.h"

namespace vantrell {

namespace {

namespace fs = std::filesystem;

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

constexpr int kText = 0;
constexpr int kInt = 1;

// The longest full path SQLite's file layer takes for a database: its names hold 512 bytes with
// the terminating NUL, and the longest companion name ("-journal") adds eight to the file's.
constexpr std::size_t kMaxPathBytes = 504;

// The CHECK on the key keeps empty names out, so a batch holding one fails and rolls back whole.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL CHECK(key <> ''), "
    "kind INTEGER NOT NULL CHECK(kind IN (0, 1)), "
    "value NOT NULL)";

enum class OpenResult { Ok, Damaged, Foreign, Failed };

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
    // Everything up to the layout check only reads: a file that turns out not to be ours is
    // left exactly as it was.
    OpenResult Open(const std::string& path, std::string& why) {
        int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, why);
        // Another copy of the game holding the file may delay a write this long, never a frame for longer.
        sqlite3_busy_timeout(db_, 250);
        std::vector<std::string> report;
        // The full check, not the quick one: the quick one passes a file whose key index no longer
        // matches its rows, and every read and write of such a store then fails for the whole
        // launch. The store holds a handful of keys, so the full check costs no more.
        if (!QueryRows("PRAGMA integrity_check", report)) return Fail(sqlite3_errcode(db_), why);
        // A row that breaks the table's own rules (a NULL value, a kind that is neither text nor
        // integer) is one bad entry, not a damaged file: reading skips it and every other key stays.
        std::string damage;
        for (const std::string& line : report) {
            if (line == "ok" || line.starts_with("NULL value in prefs.") ||
                line.starts_with("CHECK constraint failed in prefs"))
                continue;
            damage += (damage.empty() ? "" : " ") + line;
        }
        if (!damage.empty()) {
            // The report runs to one line per damaged page; the first few say enough for the log.
            std::replace(damage.begin(), damage.end(), '\n', ' ');
            why = "integrity_check: " + damage.substr(0, 160);
            return OpenResult::Damaged;
        }
        if (!IsOurLayout(why)) return OpenResult::Foreign;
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

    // The game writes text and integers only, but a value of another type (or of the other kind)
    // is still the player's: it reads as its text, and as a number when that text is one.
    std::optional<std::string> GetString(std::string_view key) const override {
        std::optional<std::string> text;
        Find(key, [&](sqlite3_stmt* s) { text = ColumnText(s); });
        return text;
    }
    std::optional<int> GetInt(std::string_view key) const override {
        std::optional<int> number;
        Find(key, [&](sqlite3_stmt* s) {
            if (sqlite3_column_type(s, 1) == SQLITE_INTEGER) {
                sqlite3_int64 v = sqlite3_column_int64(s, 1);
                if (v >= INT_MIN && v <= INT_MAX) number = int(v);
                return;
            }
            number = PreferenceStore::IntFromText(ColumnText(s));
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

    // The data folder's lock lives as long as the store that writes there.
    void KeepLock(std::unique_ptr<FolderLock> lock) { lock_ = std::move(lock); }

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

    // Runs a statement and gives the first column of every row.
    bool QueryRows(const char* sql, std::vector<std::string>& out) {
        Statement s(nullptr, &sqlite3_finalize);
        if (!Prepare(sql, s)) return false;
        int rc;
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(s.get(), 0);
            out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        return rc == SQLITE_DONE && !out.empty();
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

    static std::string ColumnText(sqlite3_stmt* s) {
        const unsigned char* bytes = sqlite3_column_text(s, 1);
        return bytes ? std::string(reinterpret_cast<const char*>(bytes), sqlite3_column_bytes(s, 1)) : std::string();
    }

    // Looks the key up and hands its row to `read`; false when the key is missing or its row
    // breaks the table's rules, which is said once a launch and then read as no entry at all.
    template <typename Read>
    bool Find(std::string_view key, Read read) const {
        sqlite3_stmt* s = get_.get();
        sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_STATIC);
        int rc = sqlite3_step(s);
        bool found = rc == SQLITE_ROW;
        if (found) {
            sqlite3_int64 kind = sqlite3_column_int64(s, 0);
            bool kindOk = sqlite3_column_type(s, 0) == SQLITE_INTEGER && (kind == kText || kind == kInt);
            bool valueOk = sqlite3_column_type(s, 1) != SQLITE_NULL;
            if (kindOk && valueOk) {
                read(s);
            } else {
                found = false;
                if (badRowsSaid_.insert(std::string(key)).second)
                    Log::Errorf("preference store: the entry \"{}\" is not one the game writes ({}); it reads as "
                                "absent and the other entries are kept",
                                Printable(key, 60), kindOk ? "no value" : "unknown kind");
            }
        } else if (rc != SQLITE_DONE) {
            Log::Errorf("preference store: could not read \"{}\": {}", Printable(key, 60), sqlite3_errmsg(db_));
        }
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return found;
    }

    // Whether the file holds our table and nothing else (a new file holds nothing at all). Another
    // application's database, or a table of the same name laid out otherwise (without its key, every
    // write would add a row that is never read), is not ours to change.
    bool IsOurLayout(std::string& why) {
        Statement s(nullptr, &sqlite3_finalize);
        if (!Prepare("SELECT type, name FROM sqlite_master", s)) {
            why = sqlite3_errmsg(db_);
            return false;
        }
        bool hasTable = false;
        while (sqlite3_step(s.get()) == SQLITE_ROW) {
            auto text = [&](int col) {
                const unsigned char* t = sqlite3_column_text(s.get(), col);
                return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
            };
            std::string type = text(0), name = text(1);
            if (type == "table" && name == "prefs") hasTable = true;
            else if (type == "index" && name.starts_with("sqlite_autoindex_prefs_")) continue;
            else {
                why = fmt::format("it holds the {} \"{}\", which the game never makes", type, Printable(name, 40));
                return false;
            }
        }
        if (!hasTable) return true;
        Statement info(nullptr, &sqlite3_finalize);
        if (!Prepare("PRAGMA table_info(prefs)", info)) {
            why = sqlite3_errmsg(db_);
            return false;
        }
        std::vector<std::string> columns;
        bool keyIsPrimary = false;
        int primaryColumns = 0;
        while (sqlite3_step(info.get()) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(info.get(), 1);
            columns.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
            int pk = sqlite3_column_int(info.get(), 5);
            if (pk > 0) ++primaryColumns;
            if (pk == 1 && columns.back() == "key") keyIsPrimary = true;
        }
        if (columns != std::vector<std::string>{"key", "kind", "value"} || !keyIsPrimary || primaryColumns != 1) {
            why = "its prefs table is not laid out as the game's (key as the primary key, kind, value)";
            return false;
        }
        return true;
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

    // Declared first, so it is let go of only once the connection has closed.
    std::unique_ptr<FolderLock> lock_;
    sqlite3* db_ = nullptr;
    mutable std::set<std::string, std::less<>> badRowsSaid_;
    Statement get_{nullptr, &sqlite3_finalize};
    Statement put_{nullptr, &sqlite3_finalize};
    Statement eraseAll_{nullptr, &sqlite3_finalize};
};

// A name beside `path` that is not taken yet: <file>.<why>-<UTC time>, with a counter if needed.
fs::path AsideName(const fs::path& path, std::string_view why) {
    std::string base =
        fmt::format("{}.{}-{:%Y%m%d-%H%M%S}", path.string(), why, fmt::gmtime(std::time(nullptr)));
    fs::path aside = base;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec); ++n) aside = fmt::format("{}-{}", base, n);
    return aside;
}

// Moves a store file and its log files aside, so nothing the player (or another program) had is
// deleted or changed.
bool MoveAside(const fs::path& path, const fs::path& aside) {
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) return false;
    // A stale write-ahead log must not be replayed into the fresh file.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        fs::path side = path.string() + suffix;
        if (fs::exists(side, ec)) fs::rename(side, aside.string() + suffix, ec);
    }
    return true;
}

std::unique_ptr<PreferenceStore> MemoryFallback(const std::string& path, const std::string& why) {
    Log::Errorf("preference store: cannot open {} ({}); progress will not be kept", Printable(path, 300), why);
    return MakeMemoryStore();
}

// The folders of `parent` that do not exist yet, outermost first, so that what a failed opening
// made can be taken away again.
fs::path FirstMissingFolder(const fs::path& parent) {
    std::error_code ec;
    fs::path missing;
    for (fs::path p = parent; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        missing = p;
        if (p == p.parent_path()) break;
    }
    return missing;
}

}  // namespace

std::unique_ptr<PreferenceStore> OpenPreferenceStore(const std::string& path, std::string* inUse) {
    std::error_code ec;
    fs::path full = fs::absolute(path, ec);
    if (ec) full = path;
    full = full.lexically_normal();
    // SQLite names the file by its whole path and refuses one longer than this; said before any
    // folder is made for a store that could never open there.
    if (full.string().size() > kMaxPathBytes)
        return MemoryFallback(path, fmt::format("its full path is {} bytes long, and a store path may be at most {}",
                                                full.string().size(), kMaxPathBytes));
    fs::path parent = full.parent_path();
    fs::path madeFolder = FirstMissingFolder(parent);
    auto fallback = [&](const std::string& why) {
        // A store that cannot be opened leaves no folder behind it.
        std::error_code removeEc;
        if (!madeFolder.empty()) fs::remove_all(madeFolder, removeEc);
        return MemoryFallback(path, why);
    };
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) return fallback(ec.message());

    std::unique_ptr<FolderLock> lock;
    if (inUse) {
        FolderLock::Outcome outcome;
        std::string holder, why;
        lock = FolderLock::Acquire(full.string() + ".lock", outcome, holder, why);
        if (outcome == FolderLock::Outcome::Taken) {
            *inUse = fmt::format("the data folder {} is in use by another copy of the game{}; only one may play on "
                                 "it at a time",
                                 Printable(parent.string(), 300), holder.empty() ? "" : " (process " + holder + ")");
            return nullptr;
        }
        if (outcome == FolderLock::Outcome::Failed)
            Log::Warningf("preference store: cannot lock the data folder {} ({}); another copy of the game could "
                          "write it at the same time",
                          Printable(parent.string(), 300), why);
    }

    // A zero-byte file holds nothing (a first launch killed while it made the file leaves one);
    // said, as its write-ahead log, when it has one, may still hold what was written.
    std::error_code walEc;
    if (fs::is_regular_file(full, ec) && fs::file_size(full, ec) == 0 && !ec &&
        !(fs::exists(full.string() + "-wal", walEc) && fs::file_size(full.string() + "-wal", walEc) > 0))
        Log::Warningf("preference store: {} is an empty file (0 bytes), so it held no progress; a fresh store "
                    "starts in it",
                    Printable(full.string(), 300));

    std::string why;
    auto store = std::make_unique<SqlitePreferenceStore>();
    OpenResult result = store->Open(full.string(), why);
    if (result == OpenResult::Damaged || result == OpenResult::Foreign) {
        const bool damaged = result == OpenResult::Damaged;
        store.reset();
        fs::path aside = AsideName(full, damaged ? "corrupt" : "not-ours");
        if (!MoveAside(full, aside))
            return fallback(fmt::format("{} and cannot be moved aside: {}", damaged ? "damaged" : "not the game's store",
                                        why));
        if (damaged)
            Log::Errorf("preference store: {} is damaged ({}); moved it to {} and started a fresh store",
                        Printable(full.string(), 300), why, Printable(aside.string(), 300));
        else
            Log::Errorf("preference store: {} is a database of another kind ({}); moved it unchanged to {} and "
                        "started a fresh store",
                        Printable(full.string(), 300), why, Printable(aside.string(), 300));
        store = std::make_unique<SqlitePreferenceStore>();
        result = store->Open(full.string(), why);
    }
    if (result != OpenResult::Ok) {
        store.reset();
        return fallback(why);
    }
    store->KeepLock(std::move(lock));
    return store;
}

}  // namespace vantrell
