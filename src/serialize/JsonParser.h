#pragma once
// Parses JSON text (RFC 8259, UTF-8) into a dynamic value: numbers as doubles, records with
// their keys in document order (a repeated key keeps its first place and its last value).
// Nesting is bounded by MAX_DEPTH. Any fault raises a kestrel::Error starting
// "invalid JSON at byte N" (N counted from 0), followed by what was wrong.

#include <cstddef>
#include <string_view>

#include "data/Value.h"

namespace kestrel {

class JsonParser {
public:
    static constexpr size_t MAX_DEPTH = 512;

    static Value parse(std::string_view text);
};

}  // namespace kestrel
