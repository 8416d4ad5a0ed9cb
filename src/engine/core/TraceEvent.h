#pragma once
// One observable event of the running game ("store", "state", "coin", ...), with named fields
// in the order they were added. The headless driver writes them as JSON lines; tests read them.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vantrell {

struct TraceEvent {
    using Value = std::variant<std::string, long long, double, bool, std::vector<std::string>>;
    std::string kind;
    std::vector<std::pair<std::string, Value>> fields;

    explicit TraceEvent(std::string k) : kind(std::move(k)) {}
    TraceEvent& Add(std::string key, std::string_view v) { return Put(std::move(key), std::string(v)); }
    TraceEvent& Add(std::string key, const char* v) { return Put(std::move(key), std::string(v)); }
    TraceEvent& Add(std::string key, int v) { return Put(std::move(key), (long long)v); }
    TraceEvent& Add(std::string key, long long v) { return Put(std::move(key), v); }
    TraceEvent& Add(std::string key, double v) { return Put(std::move(key), v); }
    TraceEvent& Add(std::string key, bool v) { return Put(std::move(key), v); }
    TraceEvent& Add(std::string key, std::vector<std::string> v) { return Put(std::move(key), std::move(v)); }

    const Value* Find(std::string_view key) const {
        for (auto& [k, v] : fields)
            if (k == key) return &v;
        return nullptr;
    }

private:
    TraceEvent& Put(std::string key, Value v) {
        fields.emplace_back(std::move(key), std::move(v));
        return *this;
    }
};

}  // namespace vantrell
