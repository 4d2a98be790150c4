#pragma once
// What the level manifest and the level chunk formats share: little-endian numbers, strings of
// an unsigned 16-bit byte count followed by the bytes, and one order of ids (shorter first,
// then by byte). Every read is bounds-checked against the file (a RangeError names the offset).

#include <cstdint>
#include <string>
#include <string_view>

#include "utils/ByteArray.h"

namespace match3 {

struct CollectionFormat {
    static constexpr kestrel::Endian Order = kestrel::Endian::LittleEndian;

    static int32_t IntAt(const kestrel::ByteArray& bytes, int64_t offset);
    static uint32_t UintAt(const kestrel::ByteArray& bytes, int64_t offset);
    // The string stored at offset, and the offset just past it.
    static std::string StringAt(const kestrel::ByteArray& bytes, int64_t offset,
                                int64_t* end = nullptr);
    // Negative, zero or positive as id sorts before, equal to or after the string stored at
    // offset: by length first, then by the first differing byte.
    static int CompareStringLexLengthFirst(std::string_view id, const kestrel::ByteArray& bytes,
                                           int64_t offset);
    // h = h * multiplier + byte, modulo 2^32, over the id's bytes.
    static uint32_t ComputeHash(std::string_view id, uint32_t multiplier);
};

}  // namespace match3
