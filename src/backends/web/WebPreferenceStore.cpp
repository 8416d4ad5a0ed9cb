/*
 * Keeps all preferences in memory and mirrors them as one JSON text in a single localStorage item.
 * Open probes the storage, reads the item and decodes it into entries_, which then answers every
 * lookup. SetString and SetInt go through WriteBatch, which builds the next map, has Commit encode
 * and store it, and only then replaces entries_ and notifies. When the probe fails, persistent_ is
 * false and the same path works in memory alone.
 */
#include "backends/web/WebPreferenceStore.h"

#include <emscripten.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "engine/core/Log.h"

namespace vantrell {

namespace {

// The stored item, or null when there is none (the caller frees it).
EM_JS(char*, vantrell_storage_get, (const char* name), {
    try {
        var text = window.localStorage.getItem(UTF8ToString(name));
        // A missing item gives null, while an item holding an empty text gives a one-byte buffer.
        if (text === null) return 0;
        // The length is counted in UTF-8 bytes, not JavaScript characters, with one more for the
        // terminator. The buffer comes from the C heap, so the caller releases it with free.
        var size = lengthBytesUTF8(text) + 1;
        var out = _malloc(size);
        stringToUTF8(text, out, size);
        return out;
    } catch (e) {
        return 0;
    }
});

// 1 when stored; 0 when the browser refused (storage full, or switched off).
EM_JS(int, vantrell_storage_set, (const char* name, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(name), UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;
    }
});

// Tries a real write and removal, because storage can exist as an object and still throw when it
// is used.
EM_JS(int, vantrell_storage_available, (), {
    try {
        var probe = "vantrell:probe";
        window.localStorage.setItem(probe, "1");
        window.localStorage.removeItem(probe);
        return 1;
    } catch (e) {
        return 0;
    }
});

void AppendQuoted(std::string& out, std::string_view s) {
    out += '"';
    for (char c : s) {
        // Where char is signed, the bytes of non-ASCII UTF-8 are negative and would pass the
        // control character test below; as unsigned they are 0x80 or more and are copied
        // unchanged.
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            static const char* hex = "0123456789abcdef";
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

// A small reader for the one shape this store writes: {"key":{"s":"text"}|{"i":123},...}.
class Reader {
public:
    // Holds a reference to the text, which must outlive the reader.
    explicit Reader(const std::string& t) : t_(t) {}
    void Space() {
        while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\n' || t_[i_] == '\r' || t_[i_] == '\t')) ++i_;
    }
    // Consumes the character only when it matches; otherwise just white space is skipped, so
    // Decode can test for one character and then try another.
    bool Take(char c) {
        Space();
        if (i_ < t_.size() && t_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    // Fails on a missing closing quote, a cut-off escape or an unknown one. The output may then
    // hold part of the text, so callers must drop it.
    bool String(std::string& out) {
        if (!Take('"')) return false;
        out.clear();
        while (i_ < t_.size()) {
            char c = t_[i_++];
            if (c == '"') return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (i_ >= t_.size()) return false;
            char e = t_[i_++];
            switch (e) {
                case '"': case '\\': case '/': out += e; break;
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case 'r': out += '\r'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'u': {
                    if (i_ + 4 > t_.size()) return false;
                    unsigned cp = 0;
                    for (int k = 0; k < 4; ++k) {
                        char h = t_[i_++];
                        // Each hex digit shifts the earlier ones up by four bits, so 000a ends as
                        // 10.
                        cp <<= 4;
                        if (h >= '0' && h <= '9') cp |= unsigned(h - '0');
                        else if (h >= 'a' && h <= 'f') cp |= unsigned(h - 'a' + 10);
                        else if (h >= 'A' && h <= 'F') cp |= unsigned(h - 'A' + 10);
                        else return false;
                    }
                    // The browser writes what it was given; only control characters come escaped.
                    if (cp >= 0x80) return false;
                    out += char(cp);
                    break;
                }
                default: return false;
            }
        }
        return false;
    }
    bool Int(int& out) {
        Space();
        std::size_t start = i_;
        if (i_ < t_.size() && t_[i_] == '-') ++i_;
        while (i_ < t_.size() && t_[i_] >= '0' && t_[i_] <= '9') ++i_;
        if (i_ == start) return false;
        // strtoll sets errno on overflow but does not clear it on success, so an older error would
        // otherwise reject a good number.
        errno = 0;
        char* end = nullptr;
        std::string digits = t_.substr(start, i_ - start);
        long long v = std::strtoll(digits.c_str(), &end, 10);
        // A number such as 2147483648 is refused rather than wrapped into a negative int.
        if (errno != 0 || v < INT32_MIN || v > INT32_MAX) return false;
        out = int(v);
        return true;
    }
    bool AtEnd() {
        Space();
        return i_ == t_.size();
    }

private:
    const std::string& t_;
    std::size_t i_ = 0;
};

}  // namespace

// Gives, for example, {"a":{"i":5},"b":{"s":"x"}}. The map is ordered by key, so equal entries
// give equal text.
std::string WebPreferenceStore::Encode(const std::map<std::string, Write, std::less<>>& entries) {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, w] : entries) {
        if (!first) out += ',';
        first = false;
        AppendQuoted(out, key);
        if (w.isInt) {
            out += ":{\"i\":" + std::to_string(w.number) + "}";
        } else {
            out += ":{\"s\":";
            AppendQuoted(out, w.text);
            out += '}';
        }
    }
    out += '}';
    return out;
}

// Reads into a map of its own and moves it out only after the whole text has passed, so a failure
// leaves the caller's entries as they were.
bool WebPreferenceStore::Decode(const std::string& text, std::map<std::string, Write, std::less<>>& entries) {
    Reader r(text);
    std::map<std::string, Write, std::less<>> read;
    if (!r.Take('{')) return false;
    if (!r.Take('}')) {
        do {
            Write w;
            std::string kind;
            if (!r.String(w.key) || w.key.empty() || !r.Take(':') || !r.Take('{') || !r.String(kind) || !r.Take(':'))
                return false;
            if (kind == "i") {
                w.isInt = true;
                if (!r.Int(w.number)) return false;
            } else if (kind == "s") {
                if (!r.String(w.text)) return false;
            } else {
                return false;
            }
            if (!r.Take('}')) return false;
            // When a key occurs twice in the text, the later entry wins.
            read[w.key] = w;
        } while (r.Take(','));
        if (!r.Take('}')) return false;
    }
    // Anything but white space after the closing brace makes the whole text invalid.
    if (!r.AtEnd()) return false;
    entries = std::move(read);
    return true;
}

std::unique_ptr<WebPreferenceStore> WebPreferenceStore::Open(std::string name) {
    std::unique_ptr<WebPreferenceStore> store(new WebPreferenceStore(std::move(name)));
    if (!vantrell_storage_available()) {
        // From here on Commit reports success without touching the browser, so writes still work
        // until the page closes.
        store->persistent_ = false;
        Log::Error("preference store: the browser's storage cannot be used: progress will not be kept");
        return store;
    }
    char* raw = vantrell_storage_get(store->name_.c_str());
    if (!raw) return store;
    std::string text(raw);
    std::free(raw);
    if (!Decode(text, store->entries_)) {
        std::string aside = store->name_ + ".unreadable";
        vantrell_storage_set(aside.c_str(), text.c_str());
        Log::Errorf("preference store: the stored progress could not be read; it is kept as \"{}\" and a "
                    "fresh store begins",
                    aside);
        store->entries_.clear();
    }
    return store;
}

// The map's transparent comparison lets a string_view be looked up without building a string.
bool WebPreferenceStore::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

std::optional<std::string> WebPreferenceStore::GetString(std::string_view key) const {
    auto it = entries_.find(key);
    // An integer entry is not converted to text; it gives nothing, just as a missing key does, and
    // HasKey tells the two apart.
    if (it == entries_.end() || it->second.isInt) return std::nullopt;
    return it->second.text;
}

std::optional<int> WebPreferenceStore::GetInt(std::string_view key) const {
    auto it = entries_.find(key);
    if (it == entries_.end() || !it->second.isInt) return std::nullopt;
    return it->second.number;
}

bool WebPreferenceStore::SetString(std::string_view key, std::string_view value) {
    return WriteBatch({Write{std::string(key), false, std::string(value), 0}});
}

bool WebPreferenceStore::SetInt(std::string_view key, int value) {
    return WriteBatch({Write{std::string(key), true, {}, value}});
}

// Takes the map to store as an argument instead of using entries_, so callers can offer a new
// state and keep the old one if it is refused.
bool WebPreferenceStore::Commit(const std::map<std::string, Write, std::less<>>& entries) {
    if (!persistent_) return true;
    if (vantrell_storage_set(name_.c_str(), Encode(entries).c_str())) return true;
    Log::Error("preference store: the browser refused the write (storage full or switched off)");
    return false;
}

bool WebPreferenceStore::EraseAll() {
    // Stores an empty object over the item rather than removing it. Memory is cleared only once
    // that has succeeded.
    if (!Commit({})) return false;
    entries_.clear();
    Notify(Write{}, true);
    return true;
}

// All keys are checked before anything is applied, so one empty key refuses the whole batch. If a
// key occurs twice, the last write wins, though each write is still notified.
bool WebPreferenceStore::WriteBatch(const std::vector<Write>& writes) {
    for (const Write& w : writes) {
        if (w.key.empty()) {
            Log::Error("preference store: refused a write with an empty key");
            return false;
        }
    }
    auto next = entries_;
    for (const Write& w : writes) next[w.key] = w;
    // Nothing changes in memory unless the browser kept it.
    if (!Commit(next)) return false;
    entries_ = std::move(next);
    // Notifying after the map is replaced means a listener that reads the store back finds the new
    // values.
    for (const Write& w : writes) Notify(w);
    return true;
}

// On the web the store named by a path is the item of that name in the page's storage. A page
// has the storage to itself while it runs, so there is no lock to hold (`inUse` stays empty).
std::unique_ptr<PreferenceStore> OpenPreferenceStore(const std::string& path, std::string*) {
    return WebPreferenceStore::Open(path);
}

}  // namespace vantrell
