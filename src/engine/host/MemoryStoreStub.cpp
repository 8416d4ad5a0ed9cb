// Temporary in-memory store so the engine links before the real store lands.
#include <map>

#include "engine/host/PreferenceStore.h"

namespace vantrell {
namespace {
// Keeps preference entries in a map that lives only as long as the object, which is why
// IsPersistent answers false. A write replaces the whole entry under its key, kind included, and
// then reports it through Notify. The map changes before the observer is called, so an observer
// that reads the same key back finds the new value.
class StubStore final : public PreferenceStore {
public:
    bool HasKey(std::string_view k) const override { return m_.count(std::string(k)) > 0; }
    std::optional<std::string> GetString(std::string_view k) const override {
        auto it = m_.find(std::string(k));
        if (it == m_.end() || it->second.isInt) return std::nullopt;
        return it->second.text;
    }
    std::optional<int> GetInt(std::string_view k) const override {
        auto it = m_.find(std::string(k));
        if (it == m_.end() || !it->second.isInt) return std::nullopt;
        return it->second.number;
    }
    bool SetString(std::string_view k, std::string_view v) override {
        Write w{std::string(k), false, std::string(v), 0};
        m_[w.key] = w;
        Notify(w);
        return true;
    }
    bool SetInt(std::string_view k, int v) override {
        Write w{std::string(k), true, {}, v};
        m_[w.key] = w;
        Notify(w);
        return true;
    }
    bool EraseAll() override {
        m_.clear();
        // The blank write names no key; the true flag is what tells the observer of an erase.
        Notify({}, true);
        return true;
    }
    bool WriteBatch(const std::vector<Write>& ws) override {
        for (auto& w : ws) {
            // Writes land in list order, so a key given twice ends with its later value.
            m_[w.key] = w;
            Notify(w);
        }
        return true;
    }
    bool IsPersistent() const override { return false; }

private:
    std::map<std::string, Write> m_;
};
}  // namespace
std::unique_ptr<PreferenceStore> MakeMemoryStore() { return std::make_unique<StubStore>(); }
std::unique_ptr<PreferenceStore> OpenPreferenceStore(const std::string&) { return MakeMemoryStore(); }
}  // namespace vantrell
