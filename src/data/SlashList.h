#pragma once
// Stored values are short texts: entries joined by a single "/", integers in plain decimal,
// switches as "True" / "False". These helpers read and write that form strictly, so a value the
// game did not write is recognised as such instead of being half-read.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrell {

class SlashList {
public:
    // Splits at every "/"; the empty text is one empty part, and empty parts are kept.
    static std::vector<std::string_view> Split(std::string_view text);
    // Entries in decimal joined by "/"; the empty list gives the empty text.
    static std::string Join(const std::vector<int>& entries);
    // A decimal int32: an optional "-" and digits only, nothing around them.
    static std::optional<int> ParseInt(std::string_view text);
    // "True" or "False" in any letter case.
    static std::optional<bool> ParseBool(std::string_view text);
    static const char* BoolText(bool value) { return value ? "True" : "False"; }
};

}  // namespace vantrell
