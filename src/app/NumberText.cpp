/*
 * Converts text to numbers, giving nullopt unless the conversion used up the whole text and the
 * value fits its type. Nothing is trimmed, so callers pass a bare word.
 */
#include "app/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace vantrell {

std::optional<double> ParseDecimal(std::string_view text) {
    if (text.empty()) return std::nullopt;
    double value = 0;
#if defined(__EMSCRIPTEN__)
    // The web build's C++ library reads no floating point with from_chars: strtod, held to the
    // same form (no leading space or plus sign, no hexadecimal).
    char first = text.front();
    if (first == ' ' || first == '\t' || first == '\n' || first == '+' || text.find_first_of("xX") != text.npos)
        return std::nullopt;
    // strtod needs a terminated string, which a view does not promise.
    std::string copy(text);
    char* end = nullptr;
    value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
#else
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan", which only the finite test turns away; "1e999"
    // already fails through `ec`.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
#endif
    return value;
}

std::optional<std::int64_t> ParseInteger(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12x" stops at the 'x', so `end` falls short of the text's end and the number is refused.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::uint64_t> ParseUnsigned(std::string_view text) {
    // The sign is refused up front, so even "-0" is no unsigned number.
    if (text.empty() || text.front() == '-') return std::nullopt;
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace vantrell
