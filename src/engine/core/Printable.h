#pragma once
// Outside text as it may appear in a log line or a message: control bytes and broken UTF-8 are
// shown as \xNN, and text beyond `maxBytes` is cut at a character with its full length said,
// so a hostile name can neither wreck a terminal nor flood the log. Printable text (any
// language) passes unchanged.
#include <cstddef>
#include <string>
#include <string_view>

namespace vantrell {

std::string Printable(std::string_view text, std::size_t maxBytes = 120);

}  // namespace vantrell
