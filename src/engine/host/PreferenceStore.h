#pragma once
// The key-value preference store: text and integer entries by key. Every write is committed
// before it returns, so a killed process loses no write that returned. Keys are never empty: a
// write with an empty key is refused like any other failed write.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrell {

class PreferenceStore {
public:
    struct Write {
        std::string key;
        bool isInt = false;
        std::string text;
        int number = 0;
    };
    // Observer of every write that reached the store (the trace listens here). erase=true for EraseAll.
    using WriteObserver = std::function<void(const Write&, bool erase)>;

    virtual ~PreferenceStore() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    // nullopt when the key is missing. A value of the other kind reads as its text, and as a
    // number when its text is a whole number in range.
    virtual std::optional<std::string> GetString(std::string_view key) const = 0;
    virtual std::optional<int> GetInt(std::string_view key) const = 0;
    // Return false, with an error line, when the write could not be committed.
    virtual bool SetString(std::string_view key, std::string_view value) = 0;
    virtual bool SetInt(std::string_view key, int value) = 0;
    virtual bool EraseAll() = 0;
    // Commits all writes together or none of them.
    virtual bool WriteBatch(const std::vector<Write>& writes) = 0;

    // Whether progress written here outlives the process.
    virtual bool IsPersistent() const = 0;

    // A whole decimal number in int range, nothing around it; what both stores read a text as.
    static std::optional<int> IntFromText(std::string_view text);

    void SetObserver(WriteObserver observer) { observer_ = std::move(observer); }

protected:
    void Notify(const Write& w, bool erase = false) const {
        if (observer_) observer_(w, erase);
    }

private:
    WriteObserver observer_;
};

// Opens the store file at `path` (creating folders as needed, and removing them again when no
// store opens there). A corrupt file, or a database that is not the game's, is moved aside
// unchanged, never deleted, and a fresh one opened; when no file can be opened at all, falls back
// to an in-memory store with an error line saying progress will not be kept.
// With `inUse`, the store also holds the lock of its folder for as long as it lives; when
// another process holds it, nothing is opened, nullptr is returned and `inUse` says so.
std::unique_ptr<PreferenceStore> OpenPreferenceStore(const std::string& path, std::string* inUse = nullptr);
std::unique_ptr<PreferenceStore> MakeMemoryStore();

}  // namespace vantrell
