#pragma once
// Text is UTF-8 in memory; where the system measures, cuts, compares or sorts text it does so
// in UTF-16 code units. These helpers are the one place that maps between the two.
// Malformed UTF-8 decodes as U+FFFD, one per offending byte; unpaired surrogates in UTF-16
// encode as U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrel {

struct Utf16 {
    static std::u16string FromUtf8(std::string_view utf8);
    static std::string ToUtf8(std::u16string_view units);
    // The number of UTF-16 code units the text occupies.
    static size_t Length(std::string_view utf8);
    // Compares as sequences of UTF-16 code units: negative, zero or positive.
    static int Compare(std::string_view a, std::string_view b);

    // True when the text is well-formed UTF-8 (no stray, overlong, surrogate or truncated
    // sequences); readers of outside data refuse anything else.
    static bool IsValidUtf8(std::string_view utf8);
    // Decodes the code point at pos and moves pos past it (pos must be inside the text).
    static char32_t DecodeNext(std::string_view utf8, size_t& pos);
    static void AppendUtf8(std::string& out, char32_t codePoint);
    // Code units of one code point: 1 or 2.
    static size_t UnitsOf(char32_t codePoint) { return codePoint >= 0x10000 ? 2 : 1; }
};

}  // namespace kestrel
