/*
 * Checks the pixel text made for an avatar upload by decoding it again and comparing raw bytes, so
 * the result does not depend on how the stream was compressed.
 */
#include "match3/model/user/avatar/UsercontentService.h"

#include <gtest/gtest.h>

#include "data/Base64.h"
#include "data/Zlib.h"
#include "error/Error.h"

namespace match3 {
namespace {

// Reads two digits per byte, so "0a14" gives 10 and 20; an odd last digit is ignored.
std::vector<uint8_t> FromHex(const std::string& hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

TEST(UsercontentServiceTest, TheUploadDataIsStraightRgbaRowsInOneZlibStream) {
    // From tests/tools/avatar_golden.py.
    const struct {
        // Undoing the premultiplication rounds to nearest: green 0x40 at alpha 0x80 is 64 * 255 /
        // 128 = 127.5, stored as 0x80. Red and blue also swap places, and a pixel with alpha 0
        // stays all zero.
        int32_t width;
        int32_t height;
        const char* premultipliedBgra;
        const char* uploadRgba;
    } cases[] = {
        {2, 1, "0000ffff00400080", "ff0000ff00800080"},
        {2, 2, "000000000a141eff01020303643219c8", "000000001e140affffaa5503204080c8"},
    };
    for (const auto& c : cases) {
        kestrel::Bitmap bitmap;
        bitmap.width = c.width;
        bitmap.height = c.height;
        bitmap.pixels = FromHex(c.premultipliedBgra);
        const std::string data = UsercontentService::EncodePixels(bitmap);
        const kestrel::ByteArray raw = kestrel::Zlib::uncompress(kestrel::Base64::decode(data));
        EXPECT_EQ(std::vector<uint8_t>(raw.data(), raw.data() + raw.length()),
                  FromHex(c.uploadRgba))
            << c.width << "x" << c.height;
    }
    // The golden text decodes the same way (any compression level gives these bytes).
    const kestrel::ByteArray golden =
        kestrel::Zlib::uncompress(kestrel::Base64::decode("eJz7z8Dwn6GBoQEADvsC/w=="));
    EXPECT_EQ(std::vector<uint8_t>(golden.data(), golden.data() + golden.length()),
              FromHex("ff0000ff00800080"));
}

}  // namespace
}  // namespace match3
