#pragma once
// Number-to-text conversion as ECMAScript's Number::toString does it: the shortest digits
// that read back as the same double, integers without ".0", exponent form below 1e-6 and
// from 1e21 on ("1e+21", "1e-7"), "NaN", "Infinity", "-Infinity", and "0" for -0.

#include <cstddef>
#include <string>

namespace kestrel {

struct NumberText {
    // Room that write needs: more than the longest text of any double.
    static constexpr size_t MAX_CHARS = 32;
    // Writes the text into room, which holds MAX_CHARS bytes, and returns its end; the bytes
    // after the end may be overwritten. Whole numbers up to 2^53 in magnitude, the common
    // case, are printed digit by digit without looking for shortest digits.
    static char* write(char* room, double value);
    static std::string format(double value);
    // Appends the text to out without allocating a temporary.
    static void append(std::string& out, double value);

    // The same text with the shortest digits found without floating-point std::to_chars:
    // printf's correctly rounded digits at each length, read back with strtod. It is what
    // format and append use where the library lacks that to_chars (libc++ 13, the web
    // build's); it is built everywhere so that every build tests it against the same table.
    static std::string formatPortable(double value);
    static void appendPortable(std::string& out, double value);
};

}  // namespace kestrel
