#pragma once
// Ed25519 signatures (RFC 8032) through libsodium: whether a detached 64-byte signature of a
// message verifies under a 32-byte public key. The game only checks what its makers signed;
// signing happens where the private key is kept, outside the game.

#include <cstddef>
#include <cstdint>
#include <span>

namespace kestrel {

class Ed25519 {
public:
    static constexpr size_t PublicKeyBytes = 32;
    static constexpr size_t SignatureBytes = 64;

    // A key or a signature of another length raises kestrel::Error naming it; a well-formed
    // signature that does not verify answers false.
    static bool verify(std::span<const uint8_t> message, std::span<const uint8_t> signature,
                       std::span<const uint8_t> publicKey);
};

}  // namespace kestrel
