/*
 * Verifies detached Ed25519 signatures by checking lengths, initialising libsodium and then asking
 * it.
 */
#include "crypto/Ed25519.h"

#include <sodium.h>

#include <string>

#include "error/Error.h"

namespace kestrel {

namespace {

// libsodium picks its implementations once; it is safe to ask from any thread.
void RequireSodium() {
    // The static runs sodium_init once, even with concurrent first calls. It returns 1 when
    // already initialised, so only negative results are failures.
    static const int ready = sodium_init();
    if (ready < 0)
        throw Error("the signature library could not be initialised");
}

}  // namespace

bool Ed25519::verify(std::span<const uint8_t> message, std::span<const uint8_t> signature,
                     std::span<const uint8_t> publicKey) {
    // libsodium takes bare pointers and reads fixed lengths, so a shorter span would be read past
    // its end.
    if (publicKey.size() != PublicKeyBytes)
        throw Error("an Ed25519 public key has " + std::to_string(PublicKeyBytes) + " bytes, not " +
                    std::to_string(publicKey.size()));
    if (signature.size() != SignatureBytes)
        throw Error("an Ed25519 signature has " + std::to_string(SignatureBytes) + " bytes, not " +
                    std::to_string(signature.size()));
    RequireSodium();
    // Zero means the signature verified.
    return crypto_sign_verify_detached(signature.data(), message.data(), message.size(),
                                       publicKey.data()) == 0;
}

}  // namespace kestrel
