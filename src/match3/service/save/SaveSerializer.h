#pragma once
// The save bytes of a player object: its sorted-key JSON text without whitespace, as UTF-8,
// in one zlib stream (level 6, window 15, memory level 8, the default strategy). Every save
// hash is the SHA-1 of these bytes, so changing a setting changes every hash.
//
// Reading accepts plain UTF-8 JSON too: bytes that are not a zlib stream are parsed as they
// are. Bytes that would inflate beyond MAX_INFLATED are refused, never read as plain text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "data/Value.h"
#include "utils/ByteArray.h"

namespace match3 {

class SaveSerializer {
public:
    static constexpr size_t MAX_INFLATED = 64u * 1024u * 1024u;
    static constexpr int ZLIB_LEVEL = 6;

    // Empties the buffer and writes the save bytes of the object into it (position 0); a
    // null object gives zero bytes. Returns the buffer.
    static kestrel::ByteArray& SerializeObject(const kestrel::Value& object,
                                               kestrel::ByteArray& buffer);
    static kestrel::ByteArray SerializeObject(const kestrel::Value& object);
    // The player object of the bytes; null for none or zero bytes. Raises kestrel::Error
    // beginning "save data: " when the bytes inflate beyond the cap or are not JSON.
    static kestrel::Value ParseData(const kestrel::ByteArray* bytes);
    static kestrel::Value ParseData(const kestrel::ByteArray& bytes) { return ParseData(&bytes); }
    // Why the bytes do not read as save data, or none when they do (zero bytes read as no
    // save); the storages use it to let a slot that does not read yield to the other.
    static std::optional<std::string> ReadError(const kestrel::ByteArray& bytes);

    // Objects serialised by this process so far, for cost measurements.
    static uint64_t SerializeCount();
};

}  // namespace match3
