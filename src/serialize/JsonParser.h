#pragma once
// Parses JSON text (UTF-8) into a dynamic value as ECMAScript's JSON.parse does: numbers are
// the nearest double ("-0" stays negative, "1e400" is Infinity), records keep their keys in
// document order (a repeated key keeps its first place and its last value), and a \u escape
// of a surrogate without its partner reads as U+FFFD, which is what the text's UTF-8 form
// holds for it (every writer writes it back, and it counts as one UTF-16 code unit, like the
// surrogate). Unescaped text must be well-formed UTF-8; a leading byte-order mark is skipped.
// At most MAX_DEPTH arrays and records nest. Any fault raises a kestrel::Error starting
// "invalid JSON at byte N" (N counted from 0), followed by what was wrong.

#include <cstddef>
#include <string_view>

#include "data/JsonText.h"
#include "data/Value.h"

namespace kestrel {

class JsonParser {
public:
    static constexpr size_t MAX_DEPTH = JsonText::MAX_DEPTH;

    static Value parse(std::string_view text);
};

}  // namespace kestrel
