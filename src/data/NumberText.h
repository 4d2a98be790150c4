#pragma once
// Number-to-text conversion as ECMAScript's Number::toString does it: the shortest digits
// that read back as the same double, integers without ".0", exponent form below 1e-6 and
// from 1e21 on ("1e+21", "1e-7"), "NaN", "Infinity", "-Infinity", and "0" for -0.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace kestrel {

struct NumberText {
    // Room that write needs: more than the longest text of any double.
    static constexpr size_t MAX_CHARS = 32;
    // Writes the text into room, which holds MAX_CHARS bytes, and returns its end; the bytes
    // after the end may be overwritten. Whole numbers up to 2^53 in magnitude, the common
    // case, are printed digit by digit without looking for shortest digits.
    static char* write(char* room, double value);
    // The same for a whole number of at most 2^53 in magnitude (-0 too), inline for writers
    // of many numbers; nullptr for any other value (nothing is written then).
    static char* writeWhole(char* room, double value);
    static std::string format(double value);
    // Appends the text to out without allocating a temporary.
    static void append(std::string& out, double value);

    // The same text with the shortest digits found without floating-point std::to_chars:
    // printf's correctly rounded digits at each length, read back with strtod. It is what
    // format and append use where the library lacks that to_chars (libc++ 13, the web
    // build's); it is built everywhere so that every build tests it against the same table.
    static std::string formatPortable(double value);
    static void appendPortable(std::string& out, double value);

private:
    static char* writeDigits(char* room, uint64_t magnitude, bool negative);
    // Pairs of decimal digits "00" to "99".
    static constexpr char kDigitPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
};

// Up to 2^53 every whole number is a double and its neighbours are other whole numbers, so
// its shortest digits that read back are all its digits: they are printed directly.
inline char* NumberText::writeWhole(char* room, double value) {
    constexpr double exact = 9007199254740992.0;  // 2^53
    if (!(value >= -exact && value <= exact))
        return nullptr;  // NaN too
    const auto whole = static_cast<int64_t>(value);
    if (static_cast<double>(whole) != value)
        return nullptr;
    uint64_t magnitude = static_cast<uint64_t>(whole);
    const bool negative = whole < 0;
    if (negative) {
        magnitude = 0 - magnitude;
        *room++ = '-';
    }
    if (magnitude > UINT32_MAX)
        return writeDigits(room - negative, magnitude, negative);
    // Up to 2^32 - 1, the common case: 32-bit steps, and the length known before writing.
    auto u = static_cast<uint32_t>(magnitude);
    const int count = u < 100000 ? (u < 100 ? (u < 10 ? 1 : 2)
                                            : (u < 1000    ? 3
                                               : u < 10000 ? 4
                                                           : 5))
                                 : (u < 10000000 ? (u < 1000000 ? 6 : 7)
                                                 : (u < 100000000    ? 8
                                                    : u < 1000000000 ? 9
                                                                     : 10));
    char* const end = room + count;
    char* p = end;
    while (u >= 100) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * (u % 100), 2);
        u /= 100;
    }
    if (u >= 10)
        std::memcpy(p - 2, kDigitPairs + 2 * u, 2);
    else
        p[-1] = static_cast<char>('0' + u);
    return end;
}

}  // namespace kestrel
