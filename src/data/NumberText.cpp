#include "data/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <version>

namespace kestrel {
namespace {

// A positive finite double's shortest round-trip decimal: digits[0].digits[1..] * 10^exp10.
struct Decimal {
    char digits[20];
    int count;
    int exp10;
};

#if defined(__cpp_lib_to_chars)
Decimal toCharsDigits(double value) {
    // Shortest round-trip digits in scientific form: d[.ddd]e[+-]xx
    char buf[64];
    const char* end =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific).ptr;
    Decimal d{};
    const char* p = buf;
    d.digits[d.count++] = *p++;
    if (*p == '.')
        for (++p; *p != 'e'; ++p)
            d.digits[d.count++] = *p;
    ++p;  // past 'e'
    const bool negative = *p++ == '-';
    int exponent = 0;
    for (; p < end; ++p)
        exponent = exponent * 10 + (*p - '0');
    d.exp10 = negative ? -exponent : exponent;
    return d;
}
#endif

// Writes d as "d.ddde<exp>" (the form strtod reads) and tells whether it reads back as value.
bool readsBackAs(const Decimal& d, double value) {
    char buf[40];
    int n = 0;
    buf[n++] = d.digits[0];
    buf[n++] = '.';
    std::memcpy(buf + n, d.digits + 1, static_cast<size_t>(d.count - 1));
    n += d.count - 1;
    std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), "e%d", d.exp10);
    return std::strtod(buf, nullptr) == value;
}

// Moves d one unit in its last digit up (step 1) or down (step -1), keeping its digit count.
Decimal neighbour(Decimal d, int step) {
    int i = d.count - 1;
    if (step > 0) {
        while (i >= 0 && d.digits[i] == '9')
            d.digits[i--] = '0';
        if (i < 0) {  // 99..9 + 1 = 100..0, one decade up
            d.digits[0] = '1';
            ++d.exp10;
        } else {
            ++d.digits[i];
        }
    } else {
        while (i >= 0 && d.digits[i] == '0')
            d.digits[i--] = '9';
        --d.digits[i];             // d is not zero, so some digit is non-zero
        if (d.digits[0] == '0') {  // 100..0 - 1 = 099..9, one decade down
            std::memmove(d.digits, d.digits + 1, static_cast<size_t>(d.count - 1));
            d.digits[d.count - 1] = '9';
            --d.exp10;
        }
    }
    return d;
}

// The shortest digits that read back as value and, among those, the nearest to it. At each
// length printf gives the nearest digits; when they miss (next to a power of two the
// interval that reads back as value is lopsided), the digits on value's other side may
// still hit. Seventeen digits always read back.
Decimal searchDigits(double value) {
    for (int precision = 0;; ++precision) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%.*e", precision, value);
        Decimal d{};
        const char* e = std::strchr(buf, 'e');
        for (const char* p = buf; p < e; ++p)
            if (*p != '.')
                d.digits[d.count++] = *p;
        d.exp10 = std::atoi(e + 1);
        double nearest = std::strtod(buf, nullptr);
        if (nearest == value || precision == 16)
            return d;
        Decimal other = neighbour(d, nearest > value ? -1 : 1);
        if (readsBackAs(other, value))
            return other;
    }
}

char* writeDecimal(char* out, const Decimal& d) {
    const int k = d.count;
    const int n = d.exp10 + 1;  // value = 0.digits * 10^n
    const char* digits = d.digits;
    if (k <= n && n <= 21) {
        std::memcpy(out, digits, static_cast<size_t>(k));
        std::memset(out + k, '0', static_cast<size_t>(n - k));
        return out + n;
    }
    if (0 < n && n <= 21) {
        std::memcpy(out, digits, static_cast<size_t>(n));
        out += n;
        *out++ = '.';
        std::memcpy(out, digits + n, static_cast<size_t>(k - n));
        return out + (k - n);
    }
    if (-6 < n && n <= 0) {
        *out++ = '0';
        *out++ = '.';
        std::memset(out, '0', static_cast<size_t>(-n));
        out += -n;
        std::memcpy(out, digits, static_cast<size_t>(k));
        return out + k;
    }
    *out++ = digits[0];
    if (k > 1) {
        *out++ = '.';
        std::memcpy(out, digits + 1, static_cast<size_t>(k - 1));
        out += k - 1;
    }
    *out++ = 'e';
    *out++ = n - 1 < 0 ? '-' : '+';
    const int e = std::abs(n - 1);  // at most 324
    if (e >= 100)
        *out++ = static_cast<char>('0' + e / 100);
    if (e >= 10)
        *out++ = static_cast<char>('0' + e / 10 % 10);
    *out++ = static_cast<char>('0' + e % 10);
    return out;
}

char* writeWord(char* out, const char* word) {
    const size_t n = std::strlen(word);
    std::memcpy(out, word, n);
    return out + n;
}

template <class Shortest>
char* writeWith(char* out, double value, Shortest shortest) {
    if (std::isnan(value))
        return writeWord(out, "NaN");
    if (value == 0) {
        *out = '0';
        return out + 1;
    }
    if (std::isinf(value))
        return writeWord(out, value < 0 ? "-Infinity" : "Infinity");
    if (value < 0) {
        *out++ = '-';
        value = -value;
    }
    return writeDecimal(out, shortest(value));
}

}  // namespace

char* NumberText::writeDigits(char* room, uint64_t magnitude, bool negative) {
    // Digits are made from the last backwards, ending at the middle of the scratch, so that
    // one copy of a fixed size moves them whatever their count.
    char scratch[48];
    char* const end = scratch + 24;
    char* start = end;
    while (magnitude >= 100) {
        start -= 2;
        std::memcpy(start, kDigitPairs + 2 * (magnitude % 100), 2);
        magnitude /= 100;
    }
    if (magnitude >= 10) {
        start -= 2;
        std::memcpy(start, kDigitPairs + 2 * magnitude, 2);
    } else {
        *--start = static_cast<char>('0' + magnitude);
    }
    if (negative)
        *--start = '-';
    std::memcpy(room, start, 24);
    return room + (end - start);
}

char* NumberText::write(char* room, double value) {
    if (char* end = writeWhole(room, value))
        return end;
#if defined(__cpp_lib_to_chars)
    return writeWith(room, value, toCharsDigits);
#else
    return writeWith(room, value, searchDigits);
#endif
}

void NumberText::append(std::string& out, double value) {
    char room[MAX_CHARS];
    out.append(room, static_cast<size_t>(write(room, value) - room));
}

void NumberText::appendPortable(std::string& out, double value) {
    char room[MAX_CHARS];
    out.append(room, static_cast<size_t>(writeWith(room, value, searchDigits) - room));
}

std::string NumberText::format(double value) {
    std::string s;
    append(s, value);
    return s;
}

std::string NumberText::formatPortable(double value) {
    std::string s;
    appendPortable(s, value);
    return s;
}

}  // namespace kestrel
