#include "utils/ByteArray.h"

#include <gtest/gtest.h>

#include "error/Error.h"

namespace {

using kestrel::ByteArray;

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
    b.setPosition(12);
    try {
        b.readInt();
        FAIL() << "read past the end";
    } catch (const kestrel::RangeError& e) {
        EXPECT_EQ(e.message(),
                  "read of 4 bytes at offset 12 passes the end of the data (14 bytes)");
    }
    EXPECT_EQ(b.position(), 12u);
}

}  // namespace
