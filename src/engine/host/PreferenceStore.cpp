/*
 * Reads a text as an int, strictly.
 */
#include "engine/host/PreferenceStore.h"

#include <charconv>

namespace vantrell {

std::optional<int> PreferenceStore::IntFromText(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const char* end = text.data() + text.size();
    int value = 0;
    auto [at, ec] = std::from_chars(text.data(), end, value);
    // "12a" stops at the "a", short of end; "99999999999" sets ec as out of range.
    if (ec != std::errc() || at != end) return std::nullopt;
    return value;
}

}  // namespace vantrell
