#pragma once
// The hook through which the script runner passes the bytes of every script file before
// loading them. Content is stored as it is, so Decode hands the very buffer back, content and
// read position untouched; SetKey takes the key the game gives and keeps none of it.

#include "utils/ByteArray.h"

namespace kestrel {

struct ResourceDecoder {
    static void SetKey(std::string_view key);
    static ByteArray& Decode(ByteArray& bytes) { return bytes; }
    // The key bytes held: always empty.
    static const ByteArray& Key();
};

}  // namespace kestrel
