#pragma once
// Strict readers of numbers typed by people (command-line values, script lines): the whole
// text must be the number, and only finite values are accepted.
#include <cstdint>
#include <optional>
#include <string_view>

namespace vantrell {

// A finite decimal such as "12", "0.25", "1e-3". No sign other than a leading '-'.
std::optional<double> ParseDecimal(std::string_view text);
// A whole number such as "42" or "-3".
std::optional<std::int64_t> ParseInteger(std::string_view text);
// A non-negative whole number that fits 64 bits.
std::optional<std::uint64_t> ParseUnsigned(std::string_view text);

}  // namespace vantrell
