#pragma once
// PBKDF2 (RFC 8018) with HMAC-SHA1 as its pseudo-random function, over texts read one byte
// per code unit (its low 8 bits), as SHA1 reads text. The derived key is written as
// lower-case hexadecimal text of twice `length` digits: the 20-byte blocks in order, the
// last one cut to the bytes that remain.

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrel {

class PBKDF2 {
public:
    // iterations at least 1; length in bytes, from 0 up to the standard's limit of
    // (2^32 - 1) blocks. Anything else raises RangeError naming the argument.
    PBKDF2(std::u16string_view password, std::u16string_view salt, int64_t iterations,
           int64_t length);

    std::string deriveKey() const;

private:
    std::u16string password_;
    std::u16string salt_;
    uint32_t iterations_;
    uint64_t length_;
};

}  // namespace kestrel
