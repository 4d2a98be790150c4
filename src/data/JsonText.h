#pragma once
// Compact JSON text of dynamic values (no blanks), with ECMAScript string quoting and
// number text. Values JSON cannot hold are rendered without failing: undefined and
// non-finite numbers as null, byte buffers as "[ByteArray N]", errors by their message
// text, native objects by their class name, and containers nested deeper than MAX_DEPTH
// (cycles included) as "[...]".

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "data/Value.h"

namespace kestrel {

struct JsonText {
    // The JSON nesting bound of the parser and of every writer: at most MAX_DEPTH arrays and
    // records around the innermost value (a scalar inside them is not a level), so whatever
    // parses also writes.
    static constexpr size_t MAX_DEPTH = 512;

    static std::string compact(const Value& value);
    // Appends the quoted, escaped form of a UTF-8 text.
    static void appendQuoted(std::string& out, std::string_view text);

    // Whether quoted text holds the byte as it is: all but '"', '\\' and the controls below
    // 0x20.
    static bool isPlain(unsigned char c) { return kPlain[c]; }
    // The longest escape of one byte ("\\u001f").
    static constexpr size_t MAX_ESCAPE = 6;
    // Writes the escape of a byte that is not plain at out and returns its end.
    static char* writeEscape(char* out, unsigned char c);

private:
    static const std::array<bool, 256> kPlain;
};

}  // namespace kestrel
