/*
 * Checks a seeded generator with a state of four 32-bit words against golden values: seeding, raw
 * words, bounded integers, shuffles, jumps, and state written to and read from streams and
 * archives. JavaLCG does the drawing, and its generator() gives access to the Xoshiro128 that
 * holds the state. Several tests build two generators from one seed, run the call under test on
 * one and simpler calls on the other, then compare outputs or states. Equal states matter as much
 * as equal values, because one extra or missing draw shifts the outputs that follow.
 */
#include "random/JavaLCG.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "error/Error.h"
#include "math/MathExt.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "utils/ByteArray.h"

namespace kestrel {
namespace {

using Words = std::array<int32_t, 4>;

// Expected values below are produced by tests/tools/random_golden.py.
struct SeedCase {
    int32_t high;
    int32_t low;
    Words state;
    // The first eight words from generate(), in order, starting from the state above.
    std::array<int32_t, 8> outputs;
};

// Seeds (0, 1) and (1, 0) expect the same state and outputs, so different seeds need not give
// different sequences. The stream byte order test picks the (123, 456) row by its index 4, so new
// rows belong after it.
const SeedCase SeedCases[] = {
    {0,
     0,
     {-215834403, 1926097611, 2141342850, 1573532682},
     {1770853509, 1776896041, -1416991510, 1932679972, -858971428, 1295367434, 1229845404,
      -349735704}},
    {0,
     1,
     {112534334, -1828890690, -1200752224, 916842724},
     {-1271188388, 388390808, 1151377032, -1538220114, 1874996274, 535060504, 1781226760,
      963377814}},
    {1,
     0,
     {112534334, -1828890690, -1200752224, 916842724},
     {-1271188388, 388390808, 1151377032, -1538220114, 1874996274, 535060504, 1781226760,
      963377814}},
    {1,
     1,
     {112534334, -1828890690, 112534334, -1828890690},
     {-537747062, 1632027201, 394068031, 162850186, -1131487084, -348451870, -1552226553,
      718396287}},
    {123,
     456,
     {-616921541, 769407436, 774401040, -1157140630},
     {-63612666, -1721468367, -1174788253, -1520553082, -1173030795, -1512663422, -1333779996,
      -456577367}},
    {-5,
     77,
     {645362628, -856558925, -286749881, -103375628},
     {1300221908, 1954263978, 549992224, -1091612885, -1528082503, 1428488217, 769147007,
      1904910748}},
};

TEST(JavaLCGTest, SeedingAndFirstOutputsMatchGolden) {
    for (const SeedCase& c : SeedCases) {
        SCOPED_TRACE(testing::Message() << "seed (" << c.high << ", " << c.low << ")");
        JavaLCG rng(c.high, c.low);
        EXPECT_EQ(rng.generator().state(), c.state);
        for (int32_t expected : c.outputs)
            EXPECT_EQ(rng.generate(), expected);
    }
}

TEST(JavaLCGTest, InitializeReseedsLikeTheConstructor) {
    JavaLCG rng(9, 9);
    // Moves the state off its seed first, so initialize has to replace it entirely to reach the
    // words of a fresh (123, 456).
    rng.generate();
    rng.initialize(123, 456);
    EXPECT_EQ(rng.generator().state(), (Words{-616921541, 769407436, 774401040, -1157140630}));
}

// Draws taken by a call: steps a copy of the generator from before the call until it reaches
// the state after it.
int drawsBetween(const JavaLCG& before, const JavaLCG& after) {
    // Works on a copy, so neither generator passed in is moved.
    JavaLCG probe = before;
    // Compares before it steps, so a call that drew nothing gives 0. The limit of 64 ends the
    // search when the states never meet.
    for (int draws = 0; draws <= 64; ++draws) {
        if (probe.generator().state() == after.generator().state())
            return draws;
        probe.generate();
    }
    // No golden count is negative, so this result fails the comparison in the caller.
    return -1;
}

struct Draw {
    int32_t value;
    // Words used up by the call, rejected attempts included.
    int draws;
};

// One bound with ten calls in a row on the same generator, so a wrong draw count in one call
// upsets the rows after it. Bounds 1, 0 and -7 expect the value 0 with 0 draws, which means they
// leave the state untouched.
struct NextIntCase {
    int32_t n;
    std::array<Draw, 10> calls;
};

// From JavaLCG(123, 456); 1073741825 = 2^30 + 1 rejects about half of all attempts.
const NextIntCase NextIntCases[] = {
    {6, {{{5, 1}, {0, 1}, {1, 1}, {3, 1}, {0, 1}, {1, 1}, {2, 1}, {2, 1}, {5, 1}, {0, 1}}}},
    {1073741825,
     {{{20524109, 9},
       {824117648, 2},
       {860765251, 1},
       {172896497, 1},
       {776144796, 3},
       {1060320796, 6},
       {588358467, 4},
       {675749244, 1},
       {610480781, 1},
       {613200340, 1}}}},
    {2, {{{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {0, 1}, {1, 1}}}},
    {1073741824,
     {{{1057838657, 1},
       {643374732, 1},
       {780044760, 1},
       {693603553, 1},
       {780484125, 1},
       {695575968, 1},
       {740296825, 1},
       {959597482, 1},
       {10262054, 1},
       {704435457, 1}}}},
    {1, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}},
    {0, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}},
    {-7, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}},
    {100,
     {{{15, 1}, {64, 1}, {21, 1}, {7, 1}, {50, 1}, {37, 1}, {50, 1}, {64, 1}, {9, 1}, {14, 1}}}},
};

TEST(JavaLCGTest, NextIntValuesAndDrawCountsMatchGolden) {
    for (const NextIntCase& c : NextIntCases) {
        JavaLCG rng(123, 456);
        for (size_t i = 0; i < c.calls.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "nextInt(" << c.n << ") call " << i);
            // A copy taken before the call, from which the draws are counted afterwards.
            const JavaLCG before = rng;
            EXPECT_EQ(rng.nextInt(c.n), c.calls[i].value);
            // The value alone could hide a change in the rejection rule. For 1073741825 the first
            // call needs 9 words to find an accepted value, the second 2.
            EXPECT_EQ(drawsBetween(before, rng), c.calls[i].draws);
        }
    }
}

TEST(JavaLCGTest, NextTakesTheTopBitsOfOneWord) {
    JavaLCG rng(7, 9);
    // All six calls run on one generator, so each takes its bits from a new word. With 5 bits the
    // result lies in 0 to 31, here 12; with 32 bits the whole word comes back as a signed number
    // and may be negative, as the last value is.
    const std::array<int32_t, 6> bits{1, 5, 16, 30, 31, 32};
    const std::array<int32_t, 6> expected{1, 12, 22288, 837094599, 1774104339, -45774636};
    for (size_t i = 0; i < bits.size(); ++i)
        EXPECT_EQ(rng.next(bits[i]), expected[i]);

    // Outside 1 to 32 one word is still drawn: none of its bits for 0, all of them above 32.
    JavaLCG a(7, 9);
    JavaLCG b(7, 9);
    EXPECT_EQ(a.next(0), 0);
    // a has used one word for its 0 bits, so b skips one to stay level with it.
    b.generate();
    EXPECT_EQ(a.next(40), b.next(32));
}

TEST(JavaLCGTest, NextIntOfTwoToTheThirtyDrawsTheSameBitsAsNext30) {
    JavaLCG a(11, 12);
    JavaLCG b(11, 12);
    // 1073741824 is 2^30, so the bound is met by taking 30 bits of one word with nothing to
    // reject. Twenty equal pairs in a row also show that both calls use up the same number of
    // words.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(a.nextInt(1073741824), b.next(30));
}

TEST(JavaLCGTest, ShuffleMatchesTheLoopOfSingleDraws) {
    // 8 is the power-of-two path; 0 and 1 draw nothing.
    for (const int32_t n : {0, 1, 2, 7, 8, 81}) {
        SCOPED_TRACE(testing::Message() << "n = " << n);
        JavaLCG batch(-5, 77);
        JavaLCG single(-5, 77);
        std::vector<int32_t> shuffled(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i)
            shuffled[static_cast<size_t>(i)] = i;
        std::vector<int32_t> expected = shuffled;
        batch.shuffle(shuffled.data(), n);
        // The partner j is drawn from the full range 0 to n - 1 at each step, not from the
        // elements still ahead of i. Drawing from a shrinking range would turn the same seed into
        // other permutations.
        for (int32_t i = 0; i < n; ++i) {
            const int32_t j = single.nextInt(n);
            std::swap(expected[static_cast<size_t>(i)], expected[static_cast<size_t>(j)]);
        }
        EXPECT_EQ(shuffled, expected);
        // Shows that the batch version used exactly as many words as the loop, so draws made after
        // a shuffle agree too.
        EXPECT_EQ(batch.stateToString(), single.stateToString());
    }
}

TEST(JavaLCGTest, JumpAndLongJumpMatchGolden) {
    Xoshiro128 g;
    // Takes over the seeded state word for word, so the jump starts from the state of JavaLCG(123,
    // 456).
    g.copyFrom(JavaLCG(123, 456).generator());
    g.jump();
    EXPECT_EQ(g.state(), (Words{1316698780, 1462847496, 1916449488, 975712289}));
    EXPECT_EQ(g.next(), -1607427744);
    EXPECT_EQ(g.next(), -1255583316);

    // Starts again from the seed; otherwise the long jump would be added to the jump before it.
    g.copyFrom(JavaLCG(123, 456).generator());
    g.longJump();
    EXPECT_EQ(g.state(), (Words{-2102394638, -767419040, -585783668, -380345885}));
    EXPECT_EQ(g.next(), -2065601624);
    EXPECT_EQ(g.next(), 2129764647);
}

TEST(JavaLCGTest, ScrambleFromLeavesTheSourceUndisturbed) {
    JavaLCG source(123, 456);
    // Makes the same draws as source but is never scrambled from, so it shows what source must go
    // on to produce.
    JavaLCG twin(123, 456);
    source.generate();
    twin.generate();

    JavaLCG derived(0, 0);
    derived.scrambleFrom(source);
    EXPECT_EQ(derived.generator().state(), (Words{988241851, -1628967410, 1944376488, 1838977402}));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(source.generate(), twin.generate());

    // Scrambling from itself reads all four words before replacing any.
    JavaLCG self(123, 456);
    self.generate();
    // self now has the state source had when derived was made, and the same four words are
    // expected although derived began from another seed. The target's own former state therefore
    // plays no part in the result.
    self.scrambleFrom(self);
    EXPECT_EQ(self.generator().state(), (Words{988241851, -1628967410, 1944376488, 1838977402}));
}

TEST(JavaLCGTest, FromSeedSeedsLowThenHigh) {
    EXPECT_EQ(Xoshiro128::FromSeed(5, 6).state(),
              (Words{577019078, 1534273265, 686607555, -112562515}));
}

TEST(JavaLCGTest, AllZeroStateYieldsZeroAndPrintsFourZeros) {
    // Zero words are a fixed point of the generator's shifts, rotations and xors, so drawing
    // cannot lead out of this state.
    Xoshiro128 g = Xoshiro128::Uninitialized();
    EXPECT_EQ(g.stateToString(), "Xoshiro128{0, 0, 0, 0}");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(g.next(), 0);
    EXPECT_EQ(JavaLCG(123, 456).stateToString(),
              "Xoshiro128{-616921541, 769407436, 774401040, -1157140630}");
}

TEST(JavaLCGTest, StreamStateRoundTripContinuesTheSameOutputs) {
    JavaLCG original(-5, 77);
    original.generate();
    ByteArray bytes;
    original.saveState(bytes);
    // Four words of 4 bytes each and nothing else, with word i at byte 4 * i.
    ASSERT_EQ(bytes.length(), 16u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(bytes.intAt(4 * i), original.generator().state()[i]);

    // Seeded differently on purpose, so matching outputs can come only from the loaded state.
    JavaLCG restored(1, 2);
    // Saving leaves the position behind the last byte, so it has to go back to the start before
    // loading.
    bytes.setPosition(0);
    restored.loadState(bytes);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(restored.generate(), original.generate());
}

TEST(JavaLCGTest, StreamStateFollowsTheStreamsByteOrder) {
    const Words golden = SeedCases[4].state;  // JavaLCG(123, 456)
    for (kestrel::Endian order : {kestrel::Endian::BigEndian, kestrel::Endian::LittleEndian}) {
        JavaLCG original(123, 456);
        ByteArray bytes;
        bytes.setEndian(order);
        original.saveState(bytes);
        std::vector<uint8_t> expected;
        for (int32_t word : golden) {
            for (int k = 0; k < 4; ++k) {
                // Byte k of a word is shifted down by 24, 16, 8, 0 for big endian and by 0, 8, 16,
                // 24 for little endian. The order of the four words is the same in both.
                const int shift = order == kestrel::Endian::BigEndian ? 24 - 8 * k : 8 * k;
                expected.push_back(static_cast<uint8_t>(static_cast<uint32_t>(word) >> shift));
            }
        }
        EXPECT_EQ(bytes.bytes(), expected);
        JavaLCG restored;
        bytes.setPosition(0);
        restored.loadState(bytes);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(restored.generate(), original.generate());
    }
}

TEST(JavaLCGTest, ShortStreamFailsAndKeepsTheState) {
    ByteArray bytes;
    // Writes 8 of the 16 bytes a state needs, so the first two words could be read before the
    // stream runs out.
    bytes.writeInt(1);
    bytes.writeInt(2);
    bytes.setPosition(0);
    JavaLCG rng(123, 456);
    EXPECT_THROW(rng.loadState(bytes), RangeError);
    // The load must not have stored those two words: after the exception the state is still that
    // of the seed.
    EXPECT_EQ(rng.stateToString(), JavaLCG(123, 456).stateToString());
}

TEST(JavaLCGTest, ArchiveRoundTripAndMissingWords) {
    JavaLCG original(123, 456);
    // Moves the state away from the seed, so the archive has to carry the current words and not
    // just a seed.
    original.nextInt(6);
    ByteArray bytes;
    StoreBinaryArchive store;
    store.setData(bytes);
    store.storeObjectBegin("rng");
    original.save(store);
    store.storeObjectEnd();
    // An object with no fields, for reading a state whose words are all absent.
    store.storeObjectBegin("empty");
    store.storeObjectEnd();
    store.finalize();

    ReadBinaryArchive reader;
    bytes.setPosition(0);
    reader.setData(bytes);
    JavaLCG restored;
    ASSERT_TRUE(reader.beginReadObject("rng"));
    restored.read(reader);
    reader.endReadObject();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(restored.generate(), original.generate());

    ASSERT_TRUE(reader.beginReadObject("empty"));
    // restored holds a live state at this point, so the zeros expected below show that absent
    // words are set to 0 and not left as they were.
    restored.read(reader);
    reader.endReadObject();
    EXPECT_EQ(restored.stateToString(), "Xoshiro128{0, 0, 0, 0}");
    reader.finalize();
}

TEST(JavaLCGTest, RandomFloatDrawsThirtyBitFractions) {
    // A 30-bit fraction f is scaled to -2 + 8 * f, so f of about 0.3142 gives the first value,
    // 0.5137. Results therefore lie on a grid with steps of 8 / 2^30.
    JavaLCG rng(3, 4);
    // tests/tools/random_golden.py
    EXPECT_EQ(MathExt::RandomFloat(rng, -2, 6), 0.5137191489338875);
    EXPECT_EQ(MathExt::RandomFloat(rng, -2, 6), -0.3627692461013794);
    EXPECT_EQ(MathExt::RandomFloat(rng, -2, 6), 4.997009456157684);
}

}  // namespace
}  // namespace kestrel
