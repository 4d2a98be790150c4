/*
 * Pins the integer hashes, the bit count and the CRC-32 to fixed results, so that a change in
 * wrapping, shifting or byte order shows up as a different number. The inputs include negative
 * values and the ends of the 32-bit range.
 */
#include <gtest/gtest.h>

#include <string>

#include "math/CRC32.h"
#include "math/MathExt.h"
#include "utils/ByteArray.h"

namespace kestrel {
namespace {

// Expected values in this file come from tests/tools/hash_golden.py.

TEST(HashTest, HashJenkins32MatchesGolden) {
    const std::pair<int32_t, int32_t> cases[] = {
        {0, 1800329511},         {1, -1266253386},        {-1, -26951294},
        {42, -1018971280},       {123456789, -643064287}, {INT32_MIN, 2122005522},
        {INT32_MAX, -346602319},
    };
    for (const auto& [input, hash] : cases)
        EXPECT_EQ(MathExt::HashJenkins32(input), hash) << input;
}

TEST(HashTest, MixMatchesGolden) {
    struct MixCase {
        int32_t a, b, c, result;
    };
    const MixCase cases[] = {
        {0, 0, 0, 0},
        {1, 2, 3, -1212905214},
        {-4, 7, -1640531527, -1100802234},
        {5, -3, 12345, -1362863132},
        {INT32_MAX, INT32_MIN, -1, -1864907838},
    };
    for (const MixCase& m : cases) {
        EXPECT_EQ(MathExt::Mix(m.a, m.b, m.c), m.result) << m.a << ", " << m.b << ", " << m.c;
    }
}

TEST(HashTest, IMulIsTheWrappedProduct) {
    EXPECT_EQ(MathExt::IMul(0xFFFFFFFFu, 0xFFFFFFFFu), 1u);
    EXPECT_EQ(MathExt::IMul(0x12345678u, 0x9ABCDEF0u), 0x242D2080u);
    // The full product is 2^32, whose low 32 bits are all zero.
    EXPECT_EQ(MathExt::IMul(65536u, 65536u), 0u);
}

TEST(HashTest, BitCountCountsThePattern) {
    // The count is taken over the two's complement bits: -1 has all 32 set and INT32_MIN only its
    // sign bit. 1431655765 is 0x55555555, every second bit, which makes 16.
    const std::pair<int32_t, int32_t> cases[] = {{0, 0},           {1, 1},         {-1, 32},
                                                 {1431655765, 16}, {INT32_MIN, 1}, {123456789, 16}};
    for (const auto& [input, count] : cases)
        EXPECT_EQ(MathExt::BitCount(input), count) << input;
}

TEST(HashTest, Crc32MatchesGolden) {
    // This is the standard check value of CRC-32.
    EXPECT_EQ(CRC32::hash(ByteArray::fromString("123456789")), 0xCBF43926u);
    EXPECT_EQ(CRC32::hash(ByteArray::fromString("a")), 0xE8B7BE43u);
    EXPECT_EQ(CRC32::hash(ByteArray::fromString("The quick brown fox jumps over the lazy dog")),
              0x414FA339u);
    ByteArray all;
    for (int i = 0; i < 256; ++i)
        all.writeByte(static_cast<uint8_t>(i));
    EXPECT_EQ(CRC32::hash(all), 0x29058C73u);
    // With no bytes in between, the inversions at the start and the end cancel out and leave 0.
    EXPECT_EQ(CRC32::hash(ByteArray()), 0u);
}

TEST(HashTest, Crc32CoversTheWholeBufferWhateverItsPosition) {
    ByteArray bytes = ByteArray::fromString("123456789");
    // A hash that began at the position would cover only "56789". It must also leave the position
    // alone, so that a caller halfway through reading can go on.
    bytes.setPosition(4);
    EXPECT_EQ(CRC32::hash(bytes), 0xCBF43926u);
    EXPECT_EQ(bytes.position(), 4u);
    EXPECT_EQ(bytes.toString(), "123456789");
}

}  // namespace
}  // namespace kestrel
