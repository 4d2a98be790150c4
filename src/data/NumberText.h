#pragma once
// Number-to-text conversion as ECMAScript's Number::toString does it: the shortest digits
// that read back as the same double, integers without ".0", exponent form below 1e-6 and
// from 1e21 on ("1e+21", "1e-7"), "NaN", "Infinity", "-Infinity", and "0" for -0.

#include <string>

namespace kestrel {

struct NumberText {
    static std::string format(double value);
    // Appends the text to out without allocating a temporary.
    static void append(std::string& out, double value);
};

}  // namespace kestrel
