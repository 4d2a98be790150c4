#pragma once
// HMAC with SHA-1 (RFC 2104) under one key: the key is hashed first when it is longer than
// the 64-byte block and filled with zero bytes otherwise; the inner pad (0x36) and the outer
// pad (0x5C) are absorbed once when the key is set, so each message costs only its own
// blocks and one block of the outer hash.

#include <cstdint>
#include <span>

#include "crypto/SHA1.h"

namespace kestrel {

class HmacSHA1 {
public:
    explicit HmacSHA1(std::span<const uint8_t> key);

    SHA1::DigestWords mac(std::span<const uint8_t> message) const;
    // The MAC of a previous MAC's 20 bytes, as PBKDF2 chains them.
    SHA1::DigestWords mac(const SHA1::DigestWords& digest) const;

private:
    SHA1::DigestWords inner_;
    SHA1::DigestWords outer_;
};

}  // namespace kestrel
