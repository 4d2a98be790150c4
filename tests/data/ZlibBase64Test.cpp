#include <gtest/gtest.h>

#include "data/Base64.h"
#include "data/Zlib.h"
#include "error/Error.h"

using kestrel::Base64;
using kestrel::ByteArray;
using kestrel::Zlib;

namespace {

TEST(Base64Test, Rfc4648Vectors) {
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
    ByteArray truncated(std::vector<uint8_t>(packed.bytes().begin(), packed.bytes().begin() + 10));
    EXPECT_THROW(Zlib::uncompress(truncated), kestrel::Error);
    EXPECT_THROW(Zlib::uncompress(ByteArray::fromString("not a zlib stream")), kestrel::Error);
    ByteArray trailing = packed;
    trailing.setPosition(trailing.length());
    trailing.writeByte(0);
    EXPECT_THROW(Zlib::uncompress(trailing), kestrel::Error);
}

}  // namespace
