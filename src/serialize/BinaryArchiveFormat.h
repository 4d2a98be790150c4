#pragma once
// Value kind codes and limits of the tagged binary archive, shared by its writer and reader.

#include <cstddef>
#include <cstdint>

#include "utils/ByteArray.h"

namespace kestrel {

struct BinaryArchiveFormat {
    static constexpr uint8_t DATA_INT = 1;
    static constexpr uint8_t DATA_NUMBER = 2;
    static constexpr uint8_t DATA_STRING = 3;
    static constexpr uint8_t DATA_BOOLEAN = 4;
    static constexpr uint8_t DATA_LIST = 5;
    static constexpr uint8_t DATA_OBJECT = 6;
    static constexpr uint8_t DATA_DATA = 7;
    static constexpr uint8_t DATA_STRING_REF = 8;

    // Texts carry a uint16 length; ids and member counts are read as int16.
    static constexpr size_t MAX_TEXT_BYTES = 65535;
    static constexpr size_t MAX_TEXTS = 32767;
    static constexpr size_t MAX_MEMBERS = 32767;
    static constexpr uint64_t MAX_DATA_BYTES = 0xFFFFFFFFu;
    // Offsets and links are int32.
    static constexpr uint64_t MAX_OFFSET = 0x7FFFFFFF;
    // Every multi-byte number is big-endian, whatever the byte order set on the buffer.
    static constexpr Endian ORDER = Endian::BigEndian;
    // Header table entry: int16 tag id, int8 kind, int32 offset.
    static constexpr size_t ENTRY_BYTES = 7;
};

}  // namespace kestrel
