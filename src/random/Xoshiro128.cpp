/*
 * Seeds, jumps and stores the four-word state that next() advances. Each seeding method seeds the
 * one static mixer and then draws from it, so the order of those calls decides the words. State
 * leaves as signed integers and returns through casts that keep the bits.
 */
#include "random/Xoshiro128.h"

#include "random/SplitMix32.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/ByteArray.h"

namespace kestrel {

namespace {

SplitMix32& sharedMixer() {
    static SplitMix32 mixer;
    return mixer;
}

uint32_t mixed() {
    return static_cast<uint32_t>(sharedMixer().next());
}

constexpr std::array<uint32_t, 4> JumpConstants{0x8764000Bu, 0xF542D2D3u, 0x6FA035C3u, 0x77F2DB5Bu};
constexpr std::array<uint32_t, 4> LongJumpConstants{0xB523952Eu, 0x0B6F099Fu, 0xCCF5A0EFu,
                                                    0x1C580662u};

}  // namespace

Xoshiro128 Xoshiro128::FromSeed(int32_t seedLow, int32_t seedHigh) {
    Xoshiro128 g;
    g.seed2(seedLow, seedHigh);
    return g;
}

void Xoshiro128::seed1(int32_t seed) {
    sharedMixer().seed(seed);
    // The mixer's states differ between these draws and its mixing is one-to-one, so the four
    // words are distinct and the all-zero state cannot arise.
    for (uint32_t& word : s_)
        word = mixed();
}

void Xoshiro128::seed2(int32_t seedLow, int32_t seedHigh) {
    sharedMixer().seed(seedLow);
    s_[0] = mixed();
    s_[1] = mixed();
    // Reseeding makes the upper two words depend on seedHigh alone; equal arguments give s0 = s2
    // and s1 = s3.
    sharedMixer().seed(seedHigh);
    s_[2] = mixed();
    s_[3] = mixed();
}

void Xoshiro128::seed4(int32_t a, int32_t b, int32_t c, int32_t d) {
    const std::array<int32_t, 4> seeds{a, b, c, d};
    for (size_t i = 0; i < 4; ++i) {
        sharedMixer().seed(seeds[i]);
        s_[i] = mixed();
    }
}

void Xoshiro128::scrambleFrom(const Xoshiro128& other) {
    const std::array<int32_t, 4> words = other.state();
    seed4(words[0], words[1], words[2], words[3]);
}

// A step is linear under XOR, so XORing selected states from the next 128 steps yields the state
// far ahead. Bit b of word w selects the state after 32w + b steps: the first jump word ends in
// binary 1011, so the states after 0, 1 and 3 steps are added and the one after 2 is not.
void Xoshiro128::jumpWith(const std::array<uint32_t, 4>& constants) {
    std::array<uint32_t, 4> acc{};
    for (uint32_t word : constants) {
        for (int bit = 0; bit < 32; ++bit) {
            if (word & (1u << bit)) {
                for (size_t i = 0; i < 4; ++i)
                    acc[i] ^= s_[i];
            }
            // Steps for clear bits too, or later bits would select the wrong states.
            next();
        }
    }
    s_ = acc;
}

void Xoshiro128::jump() {
    jumpWith(JumpConstants);
}

void Xoshiro128::longJump() {
    jumpWith(LongJumpConstants);
}

void Xoshiro128::saveState(ByteArray& output) const {
    for (uint32_t word : s_)
        output.writeInt(static_cast<int32_t>(word));
}

void Xoshiro128::loadState(ByteArray& input) {
    std::array<uint32_t, 4> words{};
    for (uint32_t& word : words)
        word = static_cast<uint32_t>(input.readInt());
    s_ = words;
}

void Xoshiro128::save(IStore& store) const {
    store.storeInt("s0", static_cast<int32_t>(s_[0]));
    store.storeInt("s1", static_cast<int32_t>(s_[1]));
    store.storeInt("s2", static_cast<int32_t>(s_[2]));
    store.storeInt("s3", static_cast<int32_t>(s_[3]));
}

void Xoshiro128::read(IRead& archive) {
    // Braces evaluate left to right, and the state is replaced only after all four reads, so a
    // read that throws leaves it unchanged.
    const std::array<uint32_t, 4> words{static_cast<uint32_t>(archive.readInt("s0", 0)),
                                        static_cast<uint32_t>(archive.readInt("s1", 0)),
                                        static_cast<uint32_t>(archive.readInt("s2", 0)),
                                        static_cast<uint32_t>(archive.readInt("s3", 0))};
    s_ = words;
}

std::string Xoshiro128::stateToString() const {
    const std::array<int32_t, 4> w = state();
    return "Xoshiro128{" + std::to_string(w[0]) + ", " + std::to_string(w[1]) + ", " +
           std::to_string(w[2]) + ", " + std::to_string(w[3]) + "}";
}

std::array<int32_t, 4> Xoshiro128::state() const {
    return {static_cast<int32_t>(s_[0]), static_cast<int32_t>(s_[1]), static_cast<int32_t>(s_[2]),
            static_cast<int32_t>(s_[3])};
}

}  // namespace kestrel
