#pragma once
// The standard CRC-32 (reflected polynomial 0xEDB88320, as in zlib, PNG and IEEE 802.3).

#include <cstddef>
#include <cstdint>

namespace kestrel {

class ByteArray;

class CRC32 {
public:
    CRC32() = delete;

    // The checksum of the buffer's whole content, whatever its position; 0 for an empty buffer.
    static uint32_t hash(const ByteArray& bytes);
    static uint32_t hash(const uint8_t* data, size_t length);
};

}  // namespace kestrel
