/*
 * Turns text into an int32_t in one pass over the characters, without throwing on malformed input.
 */
#include "match3/editor/lua/TextInteger.h"

namespace match3 {

int32_t LeadingInteger(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int base = 10;
    // A bare "0x" has its prefix skipped and then finds no digit, so it gives 0.
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    constexpr int64_t Limit = 2147483647;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            break;
        value = value * base + digit;
        // Clamping after each digit keeps the next multiplication far inside 64 bits, however long
        // the text is: 2147483647 * 16 + 15 still fits.
        if (value > Limit)
            value = Limit;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

}  // namespace match3
