/*
 * Checks that ByteArray stores numbers in the chosen byte order, big-endian by default, and moves
 * its position with each read or write. Reads begin at the position, so the tests rewind after
 * writing. The edge cases are a buffer written into itself and a read that runs past the end.
 */
#include "utils/ByteArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "error/Error.h"

namespace {

using kestrel::ByteArray;

// At position 1 the target covers bytes still to be copied. A plain forward copy would spread the
// first one and give "aaaa" where "aabc" is due.
TEST(ByteArrayTest, BuffersWrittenIntoThemselves) {
    struct Case {
        const char* name;
        size_t position;
        const char* expected;
    };
    // Appending grows the buffer (its bytes move); writing at 1 overlaps the source.
    const Case cases[] = {{"append", 3, "abcabc"}, {"overlap", 1, "aabc"}, {"start", 0, "abc"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteArray b = ByteArray::fromString("abc");
        // Asks for spare capacity to be dropped, so that the append has to move the bytes while
        // they are also the source.
        b.bytes().shrink_to_fit();
        b.setPosition(c.position);
        b.writeBytes(b);
        EXPECT_EQ(b.toString(), c.expected);
        EXPECT_EQ(b.position(), c.position + 3);
    }
}

TEST(ByteArrayTest, BigEndianValuesAndReadsPastTheEnd) {
    ByteArray b;
    b.writeInt(-2);
    b.writeUnsignedShort(0xABCD);
    b.writeDouble(0.1);
    // 4 bytes of int, 2 of short and 8 of double: the short starts at offset 4 and the double at
    // 6.
    EXPECT_EQ(b.length(), 14u);
    EXPECT_EQ(b.data()[0], 0xFF);
    EXPECT_EQ(b.data()[3], 0xFE);
    EXPECT_EQ(b.data()[4], 0xAB);
    EXPECT_EQ(b.data()[6], 0x3F);  // 0.1 is 3FB999999999999A
    EXPECT_EQ(b.data()[13], 0x9A);
    b.setPosition(0);
    EXPECT_EQ(b.readInt(), -2);
    EXPECT_EQ(b.readUnsignedShort(), 0xABCD);
    EXPECT_EQ(b.readDouble(), 0.1);
    // Leaves 2 bytes before the end, too few for an int.
    b.setPosition(12);
    try {
        b.readInt();
        FAIL() << "read past the end";
    } catch (const kestrel::RangeError& e) {
        EXPECT_EQ(e.message(),
                  "read of 4 bytes at offset 12 passes the end of the data (14 bytes)");
    }
    // A failed read must leave the position where it was, so the caller can still tell where it
    // stood.
    EXPECT_EQ(b.position(), 12u);
}

// The raw bytes are checked before the value is read back, because a write and a read that both
// ignored the byte order would still agree with each other.
TEST(ByteArrayTest, EveryMultiByteValueFollowsTheByteOrder) {
    using kestrel::Endian;
    using Bytes = std::vector<uint8_t>;
    struct Case {
        const char* name;
        std::function<void(ByteArray&)> write;
        std::function<bool(ByteArray&)> readsBack;
        // The bytes in big-endian order; the little-endian ones are derived from them in the loop.
        Bytes big;
    };
    const Case cases[] = {
        {"short",
         [](ByteArray& b) { b.writeShort(-2); },
         [](ByteArray& b) { return b.readShort() == -2; },
         {0xFF, 0xFE}},
        {"unsigned short",
         [](ByteArray& b) { b.writeUnsignedShort(0xABCD); },
         [](ByteArray& b) { return b.readUnsignedShort() == 0xABCD; },
         {0xAB, 0xCD}},
        {"int",
         [](ByteArray& b) { b.writeInt(0x01020304); },
         [](ByteArray& b) { return b.readInt() == 0x01020304; },
         {1, 2, 3, 4}},
        {"unsigned int",
         [](ByteArray& b) { b.writeUnsignedInt(0xF1F2F3F4u); },
         [](ByteArray& b) { return b.readUnsignedInt() == 0xF1F2F3F4u; },
         {0xF1, 0xF2, 0xF3, 0xF4}},
        {"double",
         [](ByteArray& b) { b.writeDouble(0.1); },  // 3FB999999999999A
         [](ByteArray& b) { return b.readDouble() == 0.1; },
         {0x3F, 0xB9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9A}},
        {"put and read at an offset",
         [](ByteArray& b) {
             // Creates the four bytes that putInt then overwrites in place.
             b.writeInt(0);
             b.putInt(0, -3);
         },
         [](ByteArray& b) {
             // The low half of -3 is -3, the high half 0xFFFF.
             const size_t low = b.endian() == Endian::BigEndian ? 2 : 0;
             // In big-endian order the low half lies at offset 2 and the high half at 0; in
             // little-endian order they swap, so 2 - low finds the high half in both.
             return b.intAt(0) == -3 && b.shortAt(low) == -3 &&
                    b.unsignedShortAt(2 - low) == 0xFFFF;
         },
         {0xFF, 0xFF, 0xFF, 0xFD}},
    };
    for (const Case& c : cases) {
        for (Endian order : {Endian::BigEndian, Endian::LittleEndian}) {
            ByteArray b;
            // Must come before the write, as the order applies while the bytes are stored.
            b.setEndian(order);
            c.write(b);
            Bytes expected = c.big;
            if (order == Endian::LittleEndian && std::string(c.name) == "put and read at an offset")
                expected = {0xFD, 0xFF, 0xFF, 0xFF};
            else if (order == Endian::LittleEndian)
                std::reverse(expected.begin(), expected.end());
            EXPECT_EQ(b.bytes(), expected) << c.name;
            b.setPosition(0);
            EXPECT_TRUE(c.readsBack(b)) << c.name;
        }
    }
    EXPECT_EQ(ByteArray().endian(), Endian::BigEndian);
}

}  // namespace
