#pragma once
// Compact JSON text of dynamic values (no blanks), with ECMAScript string quoting and
// number text. Values JSON cannot hold are rendered without failing: undefined and
// non-finite numbers as null, byte buffers as "[ByteArray N]", errors by their message
// text, native objects by their class name, and structures nested deeper than a bound
// (cycles included) as "[...]".

#include <string>
#include <string_view>

#include "data/Value.h"

namespace kestrel {

struct JsonText {
    static std::string compact(const Value& value);
    // Appends the quoted, escaped form of a UTF-8 text.
    static void appendQuoted(std::string& out, std::string_view text);
};

}  // namespace kestrel
