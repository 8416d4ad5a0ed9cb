// The in-memory preference store: tests use it directly, and the game falls back to it when no
// store file can be opened. It keeps the file store's rules, so code tested against one behaves
// the same against the other: a value of the other kind reads as its text there too.
#include <map>

#include "engine/core/Log.h"
#include "engine/host/PreferenceStore.h"

namespace vantrell {

namespace {

class MemoryPreferenceStore final : public PreferenceStore {
public:
    bool HasKey(std::string_view key) const override { return entries_.find(key) != entries_.end(); }

    std::optional<std::string> GetString(std::string_view key) const override {
        auto it = entries_.find(key);
        if (it == entries_.end()) return std::nullopt;
        return it->second.isInt ? std::to_string(it->second.number) : it->second.text;
    }
    std::optional<int> GetInt(std::string_view key) const override {
        auto it = entries_.find(key);
        if (it == entries_.end()) return std::nullopt;
        return it->second.isInt ? std::optional<int>(it->second.number) : IntFromText(it->second.text);
    }

    bool SetString(std::string_view key, std::string_view value) override {
        return WriteBatch({Write{std::string(key), false, std::string(value), 0}});
    }
    bool SetInt(std::string_view key, int value) override {
        return WriteBatch({Write{std::string(key), true, {}, value}});
    }

    bool EraseAll() override {
        entries_.clear();
        Notify(Write{}, true);
        return true;
    }

    bool WriteBatch(const std::vector<Write>& writes) override {
        // Checked before anything changes, so a refused entry leaves the whole batch unwritten.
        for (const Write& w : writes) {
            if (w.key.empty()) {
                Log::Error("preference store: refused a write with an empty key");
                return false;
            }
        }
        for (const Write& w : writes) entries_[w.key] = w;
        for (const Write& w : writes) Notify(w);
        return true;
    }

    bool IsPersistent() const override { return false; }

private:
    std::map<std::string, Write, std::less<>> entries_;
};

}  // namespace

std::unique_ptr<PreferenceStore> MakeMemoryStore() { return std::make_unique<MemoryPreferenceStore>(); }

}  // namespace vantrell
