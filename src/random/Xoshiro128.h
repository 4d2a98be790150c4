#pragma once
// The xoshiro128++ generator behind every reproducible draw. All four state words zero is a
// state that yields zero forever; the default constructor leaves it. Seeding goes through one
// SplitMix32 shared by all generators and reseeded at every seeding step, so nothing carries
// over from one seeding to the next (single-threaded use only).

#include <array>
#include <bit>
#include <cstdint>
#include <string>

namespace kestrel {

class ByteArray;
class IRead;
class IStore;

class Xoshiro128 {
public:
    Xoshiro128() = default;

    static Xoshiro128 Uninitialized() { return Xoshiro128(); }
    static Xoshiro128 FromSeed(int32_t seedLow, int32_t seedHigh);

    // s0 to s3 are the mixer's next four outputs after seeding it with seed.
    void seed1(int32_t seed);
    // s0, s1 from the mixer seeded with seedLow; s2, s3 from it seeded with seedHigh.
    void seed2(int32_t seedLow, int32_t seedHigh);
    // Each word from one output of the mixer seeded with the matching argument.
    void seed4(int32_t a, int32_t b, int32_t c, int32_t d);
    // seed4 of the other's four words, read before any is replaced (other may be this).
    void scrambleFrom(const Xoshiro128& other);
    void copyFrom(const Xoshiro128& other) { s_ = other.s_; }

    // Inline: the engine draws once per tied candidate of its searches.
    int32_t next() {
        const uint32_t result = std::rotl(s_[0] + s_[3], 7) + s_[0];
        const uint32_t t = s_[1] << 9;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = std::rotl(s_[3], 11);
        return static_cast<int32_t>(result);
    }
    // Advance the state by 2^64 and 2^96 outputs.
    void jump();
    void longJump();

    // s0 to s3 as four int32 values in the buffer's byte order. loadState reads all four
    // before changing the state, so a short buffer raises its RangeError and changes nothing.
    void saveState(ByteArray& output) const;
    void loadState(ByteArray& input);
    // "s0" to "s3" in the current record; a missing word reads as 0.
    void save(IStore& store) const;
    void read(IRead& archive);

    // "Xoshiro128{s0, s1, s2, s3}" with signed decimal words.
    std::string stateToString() const;
    // The four words, signed, in order s0 to s3.
    std::array<int32_t, 4> state() const;

private:
    void jumpWith(const std::array<uint32_t, 4>& constants);

    std::array<uint32_t, 4> s_{};
};

}  // namespace kestrel
