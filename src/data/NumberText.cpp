#include "data/NumberText.h"

#include <charconv>
#include <cmath>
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
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    *res.ptr = '\0';
    Decimal d{};
    const char* e = std::strchr(buf, 'e');
    d.digits[d.count++] = buf[0];
    for (const char* p = buf + 2; p < e; ++p)
        d.digits[d.count++] = *p;
    d.exp10 = std::atoi(e + 1);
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

void appendDecimal(std::string& out, const Decimal& d) {
    int k = d.count;
    int n = d.exp10 + 1;  // value = 0.digits * 10^n
    const char* digits = d.digits;
    if (k <= n && n <= 21) {
        out.append(digits, static_cast<size_t>(k));
        out.append(static_cast<size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        out.append(digits, static_cast<size_t>(n));
        out += '.';
        out.append(digits + n, static_cast<size_t>(k - n));
    } else if (-6 < n && n <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-n), '0');
        out.append(digits, static_cast<size_t>(k));
    } else {
        out += digits[0];
        if (k > 1) {
            out += '.';
            out.append(digits + 1, static_cast<size_t>(k - 1));
        }
        out += 'e';
        out += (n - 1) < 0 ? '-' : '+';
        out += std::to_string(std::abs(n - 1));
    }
}

template <class Shortest>
void appendWith(std::string& out, double value, Shortest shortest) {
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (value == 0) {
        out += '0';
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-Infinity" : "Infinity";
        return;
    }
    if (value < 0) {
        out += '-';
        value = -value;
    }
    appendDecimal(out, shortest(value));
}

}  // namespace

void NumberText::append(std::string& out, double value) {
#if defined(__cpp_lib_to_chars)
    appendWith(out, value, toCharsDigits);
#else
    appendWith(out, value, searchDigits);
#endif
}

void NumberText::appendPortable(std::string& out, double value) {
    appendWith(out, value, searchDigits);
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
