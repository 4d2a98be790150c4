/*
 * Checks Base64 and Zlib against known vectors, a slow reference built in the test, and the zlib
 * library itself. Packed data is unpacked again and compared with its source, and bad or oversized
 * data must raise an error. Both the wrapped zlib form and the raw deflate form are put through
 * the round trips and the output limit.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string_view>

#include "data/Base64.h"
#include "data/Zlib.h"
#include "error/Error.h"

using kestrel::Base64;
using kestrel::ByteArray;
using kestrel::Zlib;

namespace {

TEST(Base64Test, Rfc4648Vectors) {
    // Lengths 0 to 6 cover each remainder by three: one byte left over gives two characters and
    // "==", two bytes give three characters and "=".
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, coded] : cases) {
        EXPECT_EQ(Base64::encode(ByteArray::fromString(plain)), coded);
        EXPECT_EQ(Base64::decode(coded).toString(), plain);
    }
}

// Every length up to several of the encoder's six-byte steps, against the text built bit by
// bit, and back.
TEST(Base64Test, EveryLengthAgainstBitByBit) {
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (size_t n = 0; n <= 64; ++n) {
        ByteArray bytes;
        for (size_t i = 0; i < n; ++i)
            bytes.writeByte(static_cast<uint8_t>(i * 97 + 13 + (i >> 2)));
        std::string expected;
        for (size_t bit = 0; bit < n * 8; bit += 6) {
            int v = 0;
            // Builds one six-bit group, highest bit first, with zeros for bits past the end. For n
            // = 1 the groups start at bits 0 and 6; the second has two real bits and four zeros.
            for (size_t k = bit; k < bit + 6; ++k)
                v = v * 2 + (k < n * 8 ? (bytes.data()[k / 8] >> (7 - k % 8)) & 1 : 0);
            expected += alphabet[v];
        }
        // The outer remainder keeps a full group from getting four pads: two characters give (4 -
        // 2) % 4 = 2 pads, four give (4 - 0) % 4 = 0.
        expected.append((4 - expected.size() % 4) % 4, '=');
        EXPECT_EQ(Base64::encode(bytes), expected) << n;
        std::string appended = "x";
        Base64::append(appended, bytes.data(), bytes.length());
        EXPECT_EQ(appended, "x" + expected) << n;
        EXPECT_EQ(Base64::decode(expected).bytes(), bytes.bytes()) << n;
    }
}

// The three inputs fail for different reasons: a character outside the alphabet, a length that is
// not a multiple of four, and padding before the end.
TEST(Base64Test, RejectsBadInput) {
    EXPECT_THROW(Base64::decode("Zm9*"), kestrel::Error);
    EXPECT_THROW(Base64::decode("Zm9"), kestrel::Error);
    EXPECT_THROW(Base64::decode("Zg==Zg=="), kestrel::Error);
}

TEST(ZlibTest, RoundTripsBothForms) {
    ByteArray input;
    for (int i = 0; i < 10000; ++i)
        input.writeByte(static_cast<uint8_t>(i * 7 % 13));
    EXPECT_EQ(Zlib::uncompress(Zlib::compress(input)).bytes(), input.bytes());
    EXPECT_EQ(Zlib::inflateRaw(Zlib::deflateRaw(input)).bytes(), input.bytes());
    EXPECT_EQ(Zlib::uncompress(Zlib::compress(ByteArray())).length(), 0u);
}

// The cap is inclusive: 4096 bytes fit a cap of 4096 and 4097 do not. A cap of 0 means no output
// is allowed, not that there is no limit.
TEST(ZlibTest, OnlyOutputBeyondTheCapFails) {
    struct Case {
        size_t size;
        size_t cap;
        bool fits;
    };
    const Case cases[] = {
        {0, 0, true},       {1, 0, false},       {1, 1, true},         {2, 1, false},
        {4096, 4096, true}, {4097, 4096, false}, {10000, 10000, true}, {10000, 9999, false},
    };
    for (const Case& c : cases) {
        ByteArray input;
        for (size_t i = 0; i < c.size; ++i)
            input.writeByte(static_cast<uint8_t>(i * 7 + i / 13));
        for (bool raw : {false, true}) {
            const ByteArray packed = raw ? Zlib::deflateRaw(input) : Zlib::compress(input);
            // Both outcomes are checked: a normal return must be a case that fits, a
            // ZlibLimitError one that does not. An exception of another type leaves the loop and
            // fails the test.
            try {
                const ByteArray out =
                    raw ? Zlib::inflateRaw(packed, c.cap) : Zlib::uncompress(packed, c.cap);
                EXPECT_TRUE(c.fits) << c.size << " into " << c.cap;
                EXPECT_EQ(out.bytes(), input.bytes());
            } catch (const kestrel::ZlibLimitError& e) {
                EXPECT_FALSE(c.fits) << c.size << " into " << c.cap;
                EXPECT_EQ(e.message(), "zlib: data inflates beyond the limit of " +
                                           std::to_string(c.cap) + " bytes");
            }
        }
    }
}

TEST(ZlibTest, FailsClearlyOnBadData) {
    ByteArray big;
    big.setLength(100000);
    ByteArray packed = Zlib::compress(big);
    try {
        Zlib::uncompress(packed, 1000);
        FAIL();
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(), "zlib: data inflates beyond the limit of 1000 bytes");
    }
    // Ten bytes hold the two-byte header and the start of the deflate data, so the stream breaks
    // off before its checksum.
    ByteArray truncated(std::vector<uint8_t>(packed.bytes().begin(), packed.bytes().begin() + 10));
    EXPECT_THROW(Zlib::uncompress(truncated), kestrel::Error);
    EXPECT_THROW(Zlib::uncompress(ByteArray::fromString("not a zlib stream")), kestrel::Error);
    ByteArray trailing = packed;
    // Writing at the end leaves the stream itself whole, so the one extra byte is the only reason
    // for the refusal.
    trailing.setPosition(trailing.length());
    trailing.writeByte(0);
    EXPECT_THROW(Zlib::uncompress(trailing), kestrel::Error);
}

// Bytes that compress unevenly: runs, repeats at varying distances and noise.
ByteArray mixedBytes(size_t n, uint32_t seed) {
    ByteArray out;
    out.setLength(n);
    uint32_t x = seed;
    for (size_t i = 0; i < n; ++i) {
        // The unsigned product wraps at 2^32 by design, which makes the sequence the same on every
        // platform. The upper 16 bits are used because the low bits of such a generator repeat
        // after short cycles.
        x = x * 1103515245u + 12345u;
        const uint32_t r = x >> 16;
        // Picks noise, a copy of a byte 1 to 300 places back, or one of the letters a to e. The
        // test i >= 300 keeps the copy inside the array: at i = 300 and the largest step the index
        // is 300 - 1 - 299 = 0.
        out.data()[i] = r % 7 == 0               ? static_cast<uint8_t>(r)
                        : i >= 300 && r % 3 == 0 ? out.data()[i - 1 - r % 300]
                                                 : static_cast<uint8_t>('a' + r % 5);
    }
    return out;
}

// The streams are zlib's own: the same bytes as its one-call compress2 (window 15, memory
// level 8, the default strategy) at every level, past several window slides, from both entry
// points.
TEST(ZlibTest, StreamsAreZlibsOwnAtEveryLevel) {
    for (size_t n : {size_t{0}, size_t{1}, size_t{100}, size_t{70000}, size_t{300000}}) {
        const ByteArray input = mixedBytes(n, static_cast<uint32_t>(n));
        // Level -1 asks zlib for its default level, and level 0 stores the data without
        // compressing it.
        for (int level : {-1, 0, 1, 2, 5, 6, 7, 9}) {
            std::vector<uint8_t> expected(compressBound(static_cast<uLong>(n)));
            // compress2 reads the room available from this variable and writes the length used
            // back into it, so the vector is cut to that length afterwards.
            uLongf size = static_cast<uLongf>(expected.size());
            ASSERT_EQ(compress2(expected.data(), &size, input.data(), static_cast<uLong>(n), level),
                      Z_OK);
            expected.resize(size);
            EXPECT_EQ(Zlib::compress(input, level).bytes(), expected) << n << " at " << level;
            // The target starts with other content to show that compressInto replaces it rather
            // than adding to it.
            ByteArray into = ByteArray::fromString("old content");
            Zlib::compressInto(input.view(), into, level);
            EXPECT_EQ(into.bytes(), expected) << n << " at " << level;
            EXPECT_EQ(into.position(), 0u);
        }
    }
}

TEST(ZlibTest, Adler32IsZlibs) {
    ByteArray ones;
    ones.setLength(1 << 20);
    // Bytes of 0xFF make the two sums grow fastest, so a reduction that comes too late would
    // overflow 32 bits here first.
    std::fill(ones.data(), ones.data() + ones.length(), uint8_t{0xFF});
    const ByteArray mixed = mixedBytes(20000, 7);
    // Lengths around the 16-byte steps and the blocks after which the sums are reduced.
    for (size_t n :
         {0, 1, 15, 16, 17, 31, 32, 33, 48, 63, 4112, 5535, 5536, 5537, 5552, 5568, 11073, 20000}) {
        for (auto sum : {&Zlib::adler32, &Zlib::adler32Baseline}) {
            EXPECT_EQ(sum(mixed.data(), n, 1), ::adler32(1, mixed.data(), static_cast<uInt>(n)))
                << n;
            EXPECT_EQ(sum(ones.data(), n, 1), ::adler32(1, ones.data(), static_cast<uInt>(n))) << n;
        }
    }
    for (auto sum : {&Zlib::adler32, &Zlib::adler32Baseline})
        EXPECT_EQ(sum(ones.data(), ones.length(), 1),
                  ::adler32(1, ones.data(), static_cast<uInt>(ones.length())));
    // Continuing from a checksum is the checksum of the whole.
    const uint32_t part = Zlib::adler32(mixed.data(), 777);
    // 777 is 48 steps of 16 bytes and 9 more, so the second call starts in the middle of a step.
    EXPECT_EQ(Zlib::adler32(mixed.data() + 777, mixed.length() - 777, part),
              Zlib::adler32(mixed.data(), mixed.length()));
}

}  // namespace
