#pragma once
// One observable event of the running game ("store", "state", "coin", ...), with named fields
// in the order they were added. The headless driver writes them as JSON lines; tests read them.
//
// The fields sit inside the event, not in a list of their own: the game raises several events a
// second in steady play (the score, sounds, coins) and making one allocates nothing beyond a
// text value too long to be kept in place.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

namespace vantrell {

struct TraceEvent {
    using Value = std::variant<std::string, long long, double, bool, std::vector<std::string>>;
    using Field = std::pair<std::string, Value>;
    // The most fields one event carries.
    static constexpr std::size_t kMaxFields = 8;

    // The fields in the order they were added: walked like a list.
    class Fields {
    public:
        const Field* begin() const { return items_.data(); }
        const Field* end() const { return items_.data() + count_; }
        Field* begin() { return items_.data(); }
        Field* end() { return items_.data() + count_; }
        std::size_t size() const { return count_; }
        bool empty() const { return count_ == 0; }
        const Field& operator[](std::size_t i) const { return items_[i]; }
        Field& Next() {
            if (count_ == kMaxFields) {
                std::fputs("TraceEvent: more fields than an event holds\n", stderr);
                std::abort();
            }
            return items_[count_++];
        }

    private:
        std::array<Field, kMaxFields> items_{};
        std::size_t count_ = 0;
    };

    std::string kind;
    Fields fields;

    explicit TraceEvent(std::string k) : kind(std::move(k)) {}
    TraceEvent& Add(std::string key, std::string_view v) { return Put<std::string>(std::move(key), v); }
    TraceEvent& Add(std::string key, const char* v) { return Put<std::string>(std::move(key), v); }
    TraceEvent& Add(std::string key, int v) { return Put<long long>(std::move(key), v); }
    TraceEvent& Add(std::string key, long long v) { return Put<long long>(std::move(key), v); }
    TraceEvent& Add(std::string key, double v) { return Put<double>(std::move(key), v); }
    TraceEvent& Add(std::string key, bool v) { return Put<bool>(std::move(key), v); }
    TraceEvent& Add(std::string key, std::vector<std::string> v) {
        return Put<std::vector<std::string>>(std::move(key), std::move(v));
    }

    const Value* Find(std::string_view key) const {
        for (auto& [k, v] : fields)
            if (k == key) return &v;
        return nullptr;
    }

private:
    // Built in place: moving a finished variant trips a false uninitialised-use warning in g++ 12.
    template <typename T, typename V>
    TraceEvent& Put(std::string key, V&& v) {
        Field& f = fields.Next();
        f.first = std::move(key);
        f.second.template emplace<T>(std::forward<V>(v));
        return *this;
    }
};

}  // namespace vantrell
