/*
 * A recursive-descent parser over a single cursor. Object, String and Value call one another, and
 * each moves the cursor past what it accepts. No step skips whitespace, so a blank between tokens
 * makes the line fail. After a failure the cursor stays where it stopped, so a Reader serves one
 * attempt. Parse wraps the whole run, and Get and Keys then search the flat field list it gives.
 */
#pragma once
// A strict reader of one trace line, for tests: the line must be one JSON object and nothing
// else, in valid UTF-8. Gives its top-level fields in order, strings decoded, other values as
// their JSON text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace jsonline {

using Fields = std::vector<std::pair<std::string, std::string>>;

class Reader {
public:
    explicit Reader(std::string_view s) : s_(s) {}

    // Also reads nested objects for Value, which drops their fields and keeps only success or
    // failure. Stops right after the closing brace, so what follows is for the caller to check.
    // Duplicate keys are all kept, in order.
    std::optional<Fields> Object() {
        Fields out;
        if (!Eat('{')) return std::nullopt;
        if (Eat('}')) return out;
        do {
            std::string key, value;
            if (!String(&key) || !Eat(':')) return std::nullopt;
            std::size_t start = i_;
            bool isString = Peek() == '"';
            // A string comes out decoded, anything else as the slice the cursor passed over:
            // {"a":[1,2]} gives a the text [1,2]. The quotes are gone, so "1" and 1 read the same
            // afterwards.
            if (isString ? !String(&value) : !Value()) return std::nullopt;
            if (!isString) value = std::string(s_.substr(start, i_ - start));
            out.emplace_back(std::move(key), std::move(value));
        } while (Eat(','));
        if (!Eat('}')) return std::nullopt;
        return out;
    }
    bool AtEnd() const { return i_ == s_.size(); }

private:
    // The '\0' given at the end matches no character the grammar looks for, so the parsing steps
    // fail there without a bounds check of their own.
    char Peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }
    bool Eat(char c) {
        if (Peek() != c) return false;
        ++i_;
        return true;
    }
    bool Value() {
        char c = Peek();
        if (c == '"') return String(nullptr);
        if (c == '{') return Object().has_value();
        if (c == '[') {
            ++i_;
            if (Eat(']')) return true;
            // A comma must be followed by another value, so [1,] fails.
            do {
                if (!Value()) return false;
            } while (Eat(','));
            return Eat(']');
        }
        for (std::string_view lit : {"true", "false", "null"})
            if (s_.substr(i_, lit.size()) == lit) {
                i_ += lit.size();
                return true;
            }
        return Number();
    }
    bool Digits() {
        std::size_t start = i_;
        while (Peek() >= '0' && Peek() <= '9') ++i_;
        return i_ > start;
    }
    bool Number() {
        Eat('-');
        // A leading zero stands alone: of 01 only the 0 is taken, and the caller then fails on the
        // 1, where it needs a comma or a closing bracket.
        if (Eat('0')) {
        } else if (!Digits()) {
            return false;
        }
        if (Eat('.') && !Digits()) return false;
        if (Peek() == 'e' || Peek() == 'E') {
            ++i_;
            if (!Eat('+')) Eat('-');
            if (!Digits()) return false;
        }
        return true;
    }
    // For example 0xE9 takes the two-byte branch and becomes C3 A9. Surrogates never get here, as
    // String joins or refuses them first.
    static void PutUtf8(std::string& out, std::uint32_t cp) {
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }
    bool Hex4(std::uint32_t& v) {
        v = 0;
        for (int k = 0; k < 4; ++k) {
            char c = Peek();
            int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                                     : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
            if (d < 0) return false;
            v = v * 16 + std::uint32_t(d);
            ++i_;
        }
        return true;
    }
    // Raw bytes must be valid UTF-8 (no overlong forms, no surrogates).
    bool Utf8(std::string* out) {
        unsigned char c = static_cast<unsigned char>(s_[i_]);
        // Bytes 80 to BF only continue a sequence, and C0 and C1 could only begin an overlong one,
        // so all of them give 0.
        int n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        if (c > 0xF4 || n == 0 || i_ + std::size_t(n) > s_.size()) return false;
        // Keeps the lead byte's payload bits: for C3 A9, n is 2, the mask is 0x1F and cp starts at
        // 3, then becomes 0xE9.
        std::uint32_t cp = c & (0x7F >> n);
        for (int k = 1; k < n; ++k) {
            unsigned char d = static_cast<unsigned char>(s_[i_ + std::size_t(k)]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        if (out) out->append(s_.substr(i_, std::size_t(n)));
        i_ += std::size_t(n);
        return true;
    }
    // With a null `out` the string is checked just as strictly but not stored.
    bool String(std::string* out) {
        if (!Eat('"')) return false;
        while (true) {
            if (AtEnd()) return false;
            unsigned char c = static_cast<unsigned char>(Peek());
            if (c == '"') {
                ++i_;
                return true;
            }
            if (c < 0x20) return false;
            if (c >= 0x80) {
                if (!Utf8(out)) return false;
                continue;
            }
            ++i_;
            if (c != '\\') {
                if (out) *out += char(c);
                continue;
            }
            char e = Peek();
            // If the backslash was the last character, this steps past the end, but e is then
            // '\0', the default case fails, and no caller reads on.
            ++i_;
            std::uint32_t cp = 0;
            switch (e) {
                case '"': cp = '"'; break;
                case '\\': cp = '\\'; break;
                case '/': cp = '/'; break;
                case 'b': cp = '\b'; break;
                case 'f': cp = '\f'; break;
                case 'n': cp = '\n'; break;
                case 'r': cp = '\r'; break;
                case 't': cp = '\t'; break;
                case 'u':
                    if (!Hex4(cp)) return false;
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        std::uint32_t lo = 0;
                        if (!Eat('\\') || !Eat('u') || !Hex4(lo) || lo < 0xDC00 || lo > 0xDFFF) return false;
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        return false;
                    }
                    break;
                default: return false;
            }
            if (out) PutUtf8(*out, cp);
        }
    }

    std::string_view s_;
    std::size_t i_ = 0;
};

// The fields of a well-formed line, or nullopt.
inline std::optional<Fields> Parse(std::string_view line) {
    Reader r(line);
    auto f = r.Object();
    if (!f || !r.AtEnd()) return std::nullopt;
    return f;
}

// The value of a field ("" when missing).
inline std::string Get(const Fields& f, std::string_view key) {
    // The first of any duplicate keys wins.
    for (auto& [k, v] : f)
        if (k == key) return v;
    return {};
}

// The keys in order, joined with commas.
inline std::string Keys(const Fields& f) {
    std::string s;
    for (auto& [k, v] : f) s += (s.empty() ? "" : ",") + k;
    return s;
}

}  // namespace jsonline
