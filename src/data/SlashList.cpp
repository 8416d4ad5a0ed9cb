/*
 * Splits and joins slash-separated text and parses its integers and switches. The parsers accept a
 * text only as a whole and answer nullopt otherwise, leaving the caller to decide what a bad value
 * means.
 */
#include "data/SlashList.h"

#include <charconv>

#include <fmt/format.h>

namespace vantrell {

// The parts are views into `text`, so its characters must outlive them. "3//5" gives "3", "" and
// "5", and a trailing slash gives a final empty part.
std::vector<std::string_view> SlashList::Split(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = text.find('/', start);
        if (slash == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, slash - start));
        start = slash + 1;
    }
}

std::string SlashList::Join(const std::vector<int>& entries) {
    return fmt::format("{}", fmt::join(entries, "/"));
}

std::optional<int> SlashList::ParseInt(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // from_chars takes a leading "-" but never "+" or spaces, which is the form the game writes.
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    // Leftover characters fail as well as a bad start: "12x" stops at the x, and 2147483648 is out
    // of range for int.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<bool> SlashList::ParseBool(std::string_view text) {
    auto equalsIgnoringCase = [text](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            // Only the input is lowered, so `word` must be given in lower case.
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
            if (c != word[i]) return false;
        }
        return true;
    };
    if (equalsIgnoringCase("true")) return true;
    if (equalsIgnoringCase("false")) return false;
    return std::nullopt;
}

}  // namespace vantrell
