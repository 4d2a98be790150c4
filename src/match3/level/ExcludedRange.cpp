/*
 * Parse cuts text into pieces, leadingInteger turns each into a number, and remap walks the
 * resulting list. Every Parse refills the same instance, so a reference from an earlier call sees
 * the new values.
 */
#include "match3/level/ExcludedRange.h"

namespace match3 {

namespace {

bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

int digitValue(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    // In base 10 a letter such as 'a' gives 10 and is refused, which ends the number.
    return v < base ? v : -1;
}

// The leading integer of a piece modulo 2^32, or none.
std::optional<int32_t> leadingInteger(std::string_view piece) {
    size_t i = 0;
    while (i < piece.size() && isSpace(piece[i]))
        ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) {
        negative = piece[i] == '-';
        ++i;
    }
    int base = 10;
    if (i + 1 < piece.size() && piece[i] == '0' && (piece[i + 1] == 'x' || piece[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Unsigned arithmetic makes overflow wrap: 4294967295 comes out as -1.
    uint32_t value = 0;
    size_t digits = 0;
    for (; i < piece.size(); ++i, ++digits) {
        const int d = digitValue(piece[i], base);
        if (d < 0)
            break;
        value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(d);
    }
    // A lone sign or a bare "0x" ends up here.
    if (digits == 0)
        return std::nullopt;
    if (negative)
        value = 0u - value;
    return static_cast<int32_t>(value);
}

}  // namespace

ExcludedRange& ExcludedRange::Parse(std::optional<std::string_view> text) {
    static auto* shared = new ExcludedRange();
    shared->values_.clear();
    if (!text)
        return *shared;
    std::string_view rest = *text;
    while (!rest.empty()) {
        const size_t blank = rest.find(' ');
        const std::string_view piece = rest.substr(0, blank);
        if (auto value = leadingInteger(piece))
            shared->values_.push_back(*value);
        // Without this exit npos + 1 would be 0, nothing would be removed and the loop would never
        // end.
        if (blank == std::string_view::npos)
            break;
        rest.remove_prefix(blank + 1);
    }
    return *shared;
}

// Order matters because the seed grows during the single pass: from 3, the list 3 4 gives 5, but 4
// 3 gives 4.
int32_t ExcludedRange::remap(int32_t seed) const {
    for (int32_t v : values_) {
        if (v <= seed)
            seed = static_cast<int32_t>(static_cast<uint32_t>(seed) + 1u);
    }
    return seed;
}

}  // namespace match3
