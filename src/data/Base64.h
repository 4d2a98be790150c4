#pragma once
// Base64 of RFC 4648 (standard alphabet, with padding).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "utils/ByteArray.h"

namespace kestrel {

class Base64 {
public:
    static std::string encode(const ByteArray& bytes);
    // Appends the Base64 text of n bytes to out.
    static void append(std::string& out, const uint8_t* bytes, size_t n);
    // Ignores ASCII white space; raises kestrel::Error naming the offset of a bad character
    // or a wrong length/padding.
    static ByteArray decode(std::string_view text);
};

}  // namespace kestrel
