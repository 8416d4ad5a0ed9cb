#pragma once
// The preference store in the browser's own storage (localStorage), for the web build. Every
// entry lives in one stored text (JSON), rewritten whole on each commit: the browser writes one
// item at once or not at all, so a tab closed mid-write keeps the last commit whole, and a reload
// reads back exactly what the last returned write had committed.
#include <map>
#include <memory>
#include <string>

#include "engine/host/PreferenceStore.h"

namespace vantrell {

class WebPreferenceStore final : public PreferenceStore {
public:
    // Reads the stored item `name`; an item that is not a store of ours is moved aside (kept under
    // "<name>.unreadable") with an error line, and a fresh store begins.
    static std::unique_ptr<WebPreferenceStore> Open(std::string name);

    bool HasKey(std::string_view key) const override;
    std::optional<std::string> GetString(std::string_view key) const override;
    std::optional<int> GetInt(std::string_view key) const override;
    bool SetString(std::string_view key, std::string_view value) override;
    bool SetInt(std::string_view key, int value) override;
    bool EraseAll() override;
    bool WriteBatch(const std::vector<Write>& writes) override;
    bool IsPersistent() const override { return persistent_; }

    // The stored text for a set of entries, and back (false for a text that is not one).
    static std::string Encode(const std::map<std::string, Write, std::less<>>& entries);
    static bool Decode(const std::string& text, std::map<std::string, Write, std::less<>>& entries);

private:
    explicit WebPreferenceStore(std::string name) : name_(std::move(name)) {}
    bool Commit(const std::map<std::string, Write, std::less<>>& entries);

    std::string name_;
    bool persistent_ = true;
    std::map<std::string, Write, std::less<>> entries_;
};

}  // namespace vantrell
