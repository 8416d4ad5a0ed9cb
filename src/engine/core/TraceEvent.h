#pragma once
// One observable event of the running game ("store", "state", "coin", ...), with named fields
// in the order they were added. The headless driver writes them as JSON lines; tests read them.
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

namespace vantrell {

struct TraceEvent {
    using Value = std::variant<std::string, long long, double, bool, std::vector<std::string>>;
    std::string kind;
    std::vector<std::pair<std::string, Value>> fields;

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
        fields.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::move(key)),
                            std::forward_as_tuple(std::in_place_type<T>, std::forward<V>(v)));
        return *this;
    }
};

}  // namespace vantrell
