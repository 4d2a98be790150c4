/*
 * Computes the checksum one byte at a time, through a table holding the combined effect of eight
 * single-bit steps for each byte value.
 */
#include "math/CRC32.h"

#include <array>

#include "utils/ByteArray.h"

namespace kestrel {

namespace {

std::array<uint32_t, 256> buildTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
        table[n] = c;
    }
    return table;
}

}  // namespace

uint32_t CRC32::hash(const ByteArray& bytes) {
    return hash(bytes.data(), bytes.length());
}

uint32_t CRC32::hash(const uint8_t* data, size_t length) {
    // The loop would also give 0 here, since the two inversions cancel.
    if (length == 0)
        return 0;
    // Built once, on the first call with a non-empty buffer.
    static const std::array<uint32_t, 256> table = buildTable();
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

}  // namespace kestrel
