#pragma once
// Signs test fixtures the way the game's makers sign what they publish: an Ed25519 key pair
// from a fixed 32-byte seed (so fixtures are the same in every run) and detached signatures.

#include <sodium.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace testsupport {

class Ed25519Signer {
public:
    explicit Ed25519Signer(uint8_t seedByte) {
        if (sodium_init() < 0)
            throw std::runtime_error("libsodium could not be initialised");
        std::array<uint8_t, crypto_sign_SEEDBYTES> seed;
        seed.fill(seedByte);
        crypto_sign_seed_keypair(publicKey.data(), secretKey_.data(), seed.data());
    }

    std::array<uint8_t, crypto_sign_BYTES> sign(std::string_view message) const {
        std::array<uint8_t, crypto_sign_BYTES> signature;
        crypto_sign_detached(signature.data(), nullptr,
                             reinterpret_cast<const uint8_t*>(message.data()), message.size(),
                             secretKey_.data());
        return signature;
    }

    std::array<uint8_t, crypto_sign_PUBLICKEYBYTES> publicKey;

private:
    std::array<uint8_t, crypto_sign_SECRETKEYBYTES> secretKey_;
};

}  // namespace testsupport
