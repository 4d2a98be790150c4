#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LossyImages.h"
#include "platform/ImageDecoder.h"
#include "support/ImageWriters.h"
#include "support/PngWriter.h"

using namespace kestrel::platform;
using testing_support::WriteJpeg;
using testing_support::WritePng;
using testing_support::WriteWebpLossless;

namespace {

std::string DecodeError(const std::vector<uint8_t>& bytes, const ImageLimits& limits = {}) {
    try {
        ImageDecoder::Decode(bytes.data(), bytes.size(), limits);
    } catch (const ImageDecodeError& e) {
        return e.what();
    }
    return "decoded";
}

// FNV-1a over the decoded pixels.
uint64_t PixelHash(const DecodedImage& image) {
    uint64_t hash = 14695981039346656037ull;
    for (uint8_t byte : image.pixels)
        hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

// A PNG of the given layout whose one IDAT chunk inflates to `rows` zero bytes: filter 0 and
// black pixels, so any length is well formed while it lasts.
std::vector<uint8_t> ZeroPng(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType,
                             bool interlaced, size_t rows) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> ihdr;
    testing_support::PngPut32(ihdr, width);
    testing_support::PngPut32(ihdr, height);
    ihdr.insert(ihdr.end(), {depth, colourType, 0, 0, static_cast<uint8_t>(interlaced)});
    testing_support::PngChunk(out, "IHDR", ihdr);
    const std::vector<uint8_t> raw(rows, 0);
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(packedSize);
    testing_support::PngChunk(out, "IDAT", packed);
    testing_support::PngChunk(out, "IEND", {});
    return out;
}

// Two pixels, straight RGBA: half-transparent red and transparent blue.
const std::vector<uint8_t> kTwoPixels = {255, 0, 0, 128, 0, 0, 255, 0};

TEST(ImageDecoderTest, DetectsTheFormatBySignatureAndRefusesOtherBytes) {
    struct Case {
        std::vector<uint8_t> bytes;
        ImageDecoder::Format format;
    };
    for (const Case& c :
         {Case{WritePng(1, 1, {1, 2, 3, 4}), ImageDecoder::Format::Png},
          Case{{0xff, 0xd8, 0xff, 0xe0}, ImageDecoder::Format::Jpeg},
          Case{{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'}, ImageDecoder::Format::Webp},
          Case{{'G', 'I', 'F', '8', '9', 'a'}, ImageDecoder::Format::Unknown},
          Case{{}, ImageDecoder::Format::Unknown}})
        EXPECT_EQ(ImageDecoder::Detect(c.bytes.data(), c.bytes.size()), c.format);
    EXPECT_EQ(DecodeError({'G', 'I', 'F', '8', '9', 'a'}),
              "Image decoding failed: the bytes are not a PNG, JPEG or WebP image");
}

TEST(ImageDecoderTest, PremultipliesWithRounding) {
    std::vector<uint8_t> pixels = {255, 128, 1, 127, 200, 100, 50, 0, 10, 20, 30, 255};
    ImageDecoder::Premultiply(pixels);
    // 255 × 127 / 255 = 127; 128 × 127 / 255 = 63.75 → 64; 1 × 127 / 255 = 0.498 → 0.
    EXPECT_EQ(pixels, (std::vector<uint8_t>{127, 64, 0, 127, 0, 0, 0, 0, 10, 20, 30, 255}));
}

TEST(ImageDecoderTest, DeclaredSizesAreCheckedBeforeDecoding) {
    ImageLimits limits;
    limits.maxSide = 4096;
    limits.maxPixels = 1000000;
    struct Case {
        int64_t width, height;
        std::string error;
    };
    for (const Case& c :
         {Case{4096, 244, ""}, Case{4097, 1, "PNG image of 4097x1 has a side above 4096"},
          Case{1, 4097, "PNG image of 1x4097 has a side above 4096"},
          Case{2000, 501, "PNG image of 2000x501 has more than 1000000 pixels"},
          Case{0, 5, "PNG image of 0x5 has no pixels"}}) {
        std::string error;
        try {
            ImageDecoder::CheckSize(ImageDecoder::Format::Png, c.width, c.height, limits);
        } catch (const ImageDecodeError& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error);
    }
}

TEST(ImageDecoderTest, EachFormatDecodesToPremultipliedBgra) {
    DecodedImage png = ImageDecoder::Decode(WritePng(2, 1, kTwoPixels).data(),
                                            WritePng(2, 1, kTwoPixels).size(), {});
    EXPECT_EQ(png.width, 2);
    EXPECT_EQ(png.height, 1);
    EXPECT_EQ(png.pixels, (std::vector<uint8_t>{0, 0, 128, 128, 0, 0, 0, 0}));

    std::vector<uint8_t> jpeg = WriteJpeg(3, 2, 200);
    DecodedImage decodedJpeg = ImageDecoder::Decode(jpeg.data(), jpeg.size(), {});
    EXPECT_EQ(decodedJpeg.width, 3);
    EXPECT_EQ(decodedJpeg.height, 2);
    for (size_t i = 0; i < decodedJpeg.pixels.size(); i += 4) {
        EXPECT_NEAR(decodedJpeg.pixels[i], 200, 1);
        EXPECT_EQ(decodedJpeg.pixels[i + 3], 255);
    }

    std::vector<uint8_t> webp = WriteWebpLossless({0, 0, 255, 128, 10, 20, 30, 255}, 2, 1);
    DecodedImage decodedWebp = ImageDecoder::Decode(webp.data(), webp.size(), {});
    EXPECT_EQ(decodedWebp.width, 2);
    EXPECT_EQ(decodedWebp.pixels, (std::vector<uint8_t>{0, 0, 128, 128, 10, 20, 30, 255}));
}

// The lossy decoders' integer transforms, upsampling and colour conversion give the same bytes in
// every build (native and wasm, with or without vector code).
TEST(ImageDecoderTest, LossyFilesDecodeToTheSameBytesInEveryBuild) {
    DecodedImage jpeg = ImageDecoder::Decode(image_fixtures::kLossyJpeg.data(),
                                             image_fixtures::kLossyJpeg.size(), {});
    EXPECT_EQ(jpeg.width, 16);
    EXPECT_EQ(jpeg.height, 16);
    EXPECT_EQ(PixelHash(jpeg), 482523501005961200ull);
    DecodedImage webp = ImageDecoder::Decode(image_fixtures::kLossyWebp.data(),
                                             image_fixtures::kLossyWebp.size(), {});
    EXPECT_EQ(webp.width, 16);
    EXPECT_EQ(webp.height, 16);
    EXPECT_EQ(PixelHash(webp), 2665231615100795024ull);
}

TEST(ImageDecoderTest, HeadersClaimingTooMuchFailBeforeThePixelsAreRead) {
    ImageLimits limits;
    limits.maxSide = 4096;
    // A PNG that claims 100000 × 1 over the data of one pixel.
    EXPECT_EQ(DecodeError(WritePng(100000, 1, {1, 2, 3, 4}, 1), limits),
              "PNG image of 100000x1 has a side above 4096");
    // A JPEG whose frame header is patched to 20000 × 20000.
    std::vector<uint8_t> jpeg = WriteJpeg(8, 8, 10);
    for (size_t i = 2; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xff && jpeg[i + 1] == 0xc0) {
            jpeg[i + 5] = 20000 >> 8;
            jpeg[i + 6] = 20000 & 255;
            jpeg[i + 7] = 20000 >> 8;
            jpeg[i + 8] = 20000 & 255;
            break;
        }
    }
    EXPECT_EQ(DecodeError(jpeg, limits), "JPEG image of 20000x20000 has a side above 4096");
    // A lossless WebP whose header says 16384 × 16384 (14 bits of width − 1 and of height − 1).
    std::vector<uint8_t> webp = WriteWebpLossless({1, 2, 3, 255, 4, 5, 6, 255}, 2, 1);
    ASSERT_EQ(std::string(webp.begin() + 12, webp.begin() + 16), "VP8L");
    webp[21] = 0xff;
    webp[22] = 0xff;
    webp[23] = 0xff;
    webp[24] |= 0x0f;
    EXPECT_EQ(DecodeError(webp, limits), "WebP image of 16384x16384 has a side above 4096");
}

// A header within the limits is held to the data: pixel memory far beyond the file's size is
// taken only once the rows it declares are all in the file, so a small file claiming
// 8192 x 8192 fails first.
TEST(ImageDecoderTest, APngWhoseDataEndsBeforeItsRowsFailsBeforeThePixelsAreTaken) {
    EXPECT_EQ(DecodeError(WritePng(8192, 8192, {1, 2, 3, 4}, 1)),
              "PNG decoding failed: the pixel data ends after 5 of the 268443648 bytes of its "
              "rows");
    // Each layout at its exact size of rows decodes; one byte fewer fails. Interlaced rows
    // are counted over the seven passes: 3978 + 3978 + 7625 + 15351 + 30855 + 61302 + 121705
    // bytes for 301 x 203 RGBA. (Zeros compress so well that each image's pixels take far
    // more than 64 times its file, so its data is looked at before they are taken.)
    struct Case {
        uint32_t width, height;
        uint8_t depth, colourType;
        bool interlaced;
        size_t rows;
    };
    for (const Case& c :
         {Case{300, 200, 8, 6, false, 200 * 1201}, Case{301, 203, 8, 6, true, 244794},
          Case{300, 200, 16, 0, false, 200 * 601}, Case{1000, 100, 1, 0, false, 100 * 126},
          Case{201, 99, 8, 2, true, 59884}}) {
        const std::vector<uint8_t> exact =
            ZeroPng(c.width, c.height, c.depth, c.colourType, c.interlaced, c.rows);
        const DecodedImage image = ImageDecoder::Decode(exact.data(), exact.size(), {});
        EXPECT_EQ(image.width, static_cast<int32_t>(c.width));
        EXPECT_EQ(image.height, static_cast<int32_t>(c.height));
        // Black: transparent where the file has alpha, opaque where it has none.
        const uint8_t alpha = c.colourType == 6 ? 0 : 255;
        for (size_t i = 0; i < image.pixels.size(); ++i)
            ASSERT_EQ(image.pixels[i], i % 4 == 3 ? alpha : 0) << i;
        ASSERT_GT(image.pixels.size(), 64 * exact.size());
        EXPECT_EQ(DecodeError(
                      ZeroPng(c.width, c.height, c.depth, c.colourType, c.interlaced, c.rows - 1)),
                  "PNG decoding failed: the pixel data ends after " + std::to_string(c.rows - 1) +
                      " of the " + std::to_string(c.rows) + " bytes of its rows")
            << c.width << "x" << c.height << " depth " << int{c.depth};
    }
}

// The JPEG with its frame header's size patched.
std::vector<uint8_t> JpegClaiming(std::vector<uint8_t> jpeg, int width, int height) {
    for (size_t i = 2; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xff && (jpeg[i + 1] == 0xc0 || jpeg[i + 1] == 0xc2)) {
            jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<uint8_t>(height & 255);
            jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<uint8_t>(width & 255);
            break;
        }
    }
    return jpeg;
}

// The lossless WebP with its header's size patched (14 bits each of width - 1, height - 1).
std::vector<uint8_t> WebpClaiming(std::vector<uint8_t> webp, uint32_t width, uint32_t height) {
    uint32_t bits = webp[21] | (webp[22] << 8) | (webp[23] << 16) | (uint32_t{webp[24]} << 24);
    bits = (bits & ~0x0fffffffu) | ((width - 1) & 0x3fff) | (((height - 1) & 0x3fff) << 14);
    for (int i = 0; i < 4; ++i)
        webp[21 + i] = static_cast<uint8_t>(bits >> (8 * i));
    return webp;
}

// A few bytes claiming 8192 x 8192 (within the limits) fail before the image's memory is
// taken, as the PNG decoder's do; real images far smaller than their pixels still decode.
TEST(ImageDecoderTest, JpegAndWebpFilesWhoseDataEndsEarlyFailBeforeThePixelsAreTaken) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        const char* outcome;
    };
    const std::vector<uint8_t> flat(256 * 256 * 4, 200);
    // Pixels of no pattern, which take bits each in any file.
    std::vector<uint8_t> noise(16 * 16 * 4);
    uint32_t seed = 12345;
    for (uint8_t& byte : noise) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(seed >> 24);
    }
    const Case cases[] = {
        {"a baseline JPEG of one block", JpegClaiming(WriteJpeg(8, 8, 10), 8192, 8192),
         "JPEG decoding failed: the data ends before the image does (at row 0 of 8192)"},
        {"a progressive JPEG of one block", JpegClaiming(WriteJpeg(8, 8, 10, true), 8192, 8192),
         "JPEG decoding failed: its scans need more memory than the file can fill"},
        {"a progressive JPEG a little short", JpegClaiming(WriteJpeg(64, 64, 10, true), 64, 4096),
         "JPEG decoding failed: the data ends before the image does (at row 0 of 4096)"},
        {"a lossless WebP of 16 x 16", WebpClaiming(WriteWebpLossless(noise, 16, 16), 8192, 8192),
         "WebP decoding failed: the data does not hold the image of 8192x8192 it declares"},
        {"a flat JPEG of 256 x 256", WriteJpeg(256, 256, 77), "decoded"},
        {"a flat progressive JPEG of 256 x 256", WriteJpeg(256, 256, 77, true), "decoded"},
        {"a flat WebP of 256 x 256", WriteWebpLossless(flat, 256, 256), "decoded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeError(c.file), c.outcome);
        // The images that decode are far larger than their files, so each was checked first.
        if (std::string(c.outcome) == "decoded") {
            EXPECT_GT(ImageDecoder::Decode(c.file.data(), c.file.size(), {}).pixels.size(),
                      64 * c.file.size());
        }
    }
}

TEST(ImageDecoderTest, AJpegOfMoreThan256ScansStops) {
    const std::vector<uint8_t> jpeg = testing_support::WriteJpeg(64, 64, 90, true);
    const std::vector<uint8_t> few = testing_support::RepeatFirstScan(jpeg, 100);
    EXPECT_EQ(ImageDecoder::Decode(few.data(), few.size(), {}).width, 64);
    EXPECT_EQ(DecodeError(testing_support::RepeatFirstScan(jpeg, 300)),
              "JPEG decoding failed: more than 256 scans");
}

TEST(ImageDecoderTest, BrokenDataFailsWithTheDecodersReason) {
    std::vector<uint8_t> png = WritePng(2, 1, kTwoPixels);
    png.resize(png.size() - 20);  // into the pixel data
    EXPECT_EQ(DecodeError(png).rfind("PNG decoding failed: ", 0), 0u) << DecodeError(png);
    std::vector<uint8_t> jpeg = {0xff, 0xd8, 0xff, 0xdb, 0, 2};
    EXPECT_EQ(DecodeError(jpeg).rfind("JPEG decoding failed: ", 0), 0u) << DecodeError(jpeg);
    std::vector<uint8_t> webp = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'E', 'B', 'P'};
    EXPECT_EQ(DecodeError(webp), "WebP decoding failed: the header does not parse");
}

}  // namespace
