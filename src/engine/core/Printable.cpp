#include "engine/core/Printable.h"

#include <fmt/format.h>

namespace vantrell {

namespace {

// Length of the well-formed UTF-8 sequence starting at `i`, or 0 when the bytes there are not one.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) return 1;
    std::size_t length = c >= 0xF5 ? 0 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    if (length == 0 || i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    unsigned char next = static_cast<unsigned char>(text[i + 1]);
    // Overlong forms, surrogates and code points past U+10FFFF are not characters either.
    if ((c == 0xE0 && next < 0xA0) || (c == 0xED && next >= 0xA0) || (c == 0xF0 && next < 0x90) ||
        (c == 0xF4 && next >= 0x90))
        return 0;
    return length;
}

}  // namespace

std::string Printable(std::string_view text, std::size_t maxBytes) {
    std::string out;
    out.reserve(std::min(text.size(), maxBytes) + 8);
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t length = SequenceLength(text, i);
        unsigned char c = static_cast<unsigned char>(text[i]);
        bool control = length == 1 && (c < 0x20 || c == 0x7F);
        std::size_t shown = length == 0 || control ? 4 : length;
        if (out.size() + shown > maxBytes) {
            out += fmt::format("... ({} bytes)", text.size());
            return out;
        }
        if (length == 0 || control) {
            out += fmt::format("\\x{:02x}", c);
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

}  // namespace vantrell
