/*
 * Compares rendered frames with stored PNG images and reports how far they differ. Bitmaps here
 * hold blue, green, red, alpha bytes with premultiplied colour, while the files hold straight
 * RGBA, so PngBytes converts on the way out. MatchesGolden reads the stored image, lets
 * CompareImages measure and WithinTolerance judge, then removes a kept frame on success or writes
 * one on failure. An environment variable makes it write the stored image instead of comparing.
 */
#include "display/support/GoldenImage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "data/Base64.h"
#include "platform/ImageDecoder.h"
#include "support/PngWriter.h"

namespace kestrel::testsupport {

namespace {

// A pixel whose largest channel difference is above kClose counts towards the limited share; one
// above kFar fails the whole image by itself.
constexpr int kClose = 2;
constexpr int kFar = 8;

// Takes the byte index of a pixel, not its number, and swaps blue and red so the printed hex reads
// as red, green, blue, alpha.
uint32_t Rgba(const Bitmap& image, size_t i) {
    const uint8_t* p = &image.pixels[i];
    return uint32_t{p[2]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[0]} << 8 | p[3];
}

std::string Hex(uint32_t rgba) {
    char text[12];
    std::snprintf(text, sizeof text, "%08x", rgba);
    return text;
}

// Where a failing frame is written: beside the test program, so under the build folder. The
// web build's programs run under node, whose own program is elsewhere; CTest starts them in
// the build folder.
std::filesystem::path ActualFolder() {
#ifdef __EMSCRIPTEN__
    return std::filesystem::current_path() / "golden-actual";
#else
    // The overload with an error code does not throw when the link cannot be read; the current
    // folder is used then.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return (error ? std::filesystem::current_path() : program.parent_path()) / "golden-actual";
#endif
}

}  // namespace

// A pixel's difference is that of its worst channel: channel differences of 1, 0, 3 and 2 make it
// 3, which counts once as beyond 2.
ImageDifference CompareImages(const Bitmap& actual, const Bitmap& golden) {
    ImageDifference d;
    // One index serves both pixel arrays below, so unequal sizes must return before the loop.
    if (actual.width != golden.width || actual.height != golden.height ||
        actual.pixels.size() != golden.pixels.size()) {
        d.sameSize = false;
        return d;
    }
    for (int32_t y = 0; y < actual.height; ++y)
        for (int32_t x = 0; x < actual.width; ++x) {
            const size_t i = (static_cast<size_t>(y) * actual.width + x) * 4;
            int most = 0;
            for (size_t c = 0; c < 4; ++c)
                most = std::max(most, std::abs(actual.pixels[i + c] - golden.pixels[i + c]));
            d.beyondTwo += most > kClose;
            // Strictly greater, so among equally bad pixels the first in row order is the one
            // reported.
            if (most > d.worst) {
                d.worst = most;
                d.worstX = x;
                d.worstY = y;
                d.actual = Rgba(actual, i);
                d.golden = Rgba(golden, i);
            }
        }
    return d;
}

bool WithinTolerance(const ImageDifference& d, int64_t pixels) {
    // At most one pixel in a thousand may be beyond 2. An 800 × 600 frame has 480000 pixels, so
    // 480 pass and 481 fail; an image of fewer than 1000 pixels may have none.
    return d.sameSize && d.worst <= kFar && d.beyondTwo * 1000 <= pixels;
}

Bitmap ReadPngFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
    platform::DecodedImage image =
        platform::ImageDecoder::Decode(bytes.data(), bytes.size(), platform::ImageLimits{});
    // The decoder's pixels are used as they come, so its channel order and alpha form must match
    // those of the frames compared with them.
    return Bitmap{image.width, image.height, std::move(image.pixels)};
}

std::vector<uint8_t> PngBytes(const Bitmap& image) {
    // Straight alpha: c × 255 / a, rounded, which premultiplying again gives back exactly.
    std::vector<uint8_t> rgba(image.pixels.size());
    for (size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        const int a = image.pixels[i + 3];
        for (size_t c = 0; c < 3; ++c) {
            const int v = image.pixels[i + 2 - c];
            // With a = 128 and v = 64 this gives (16320 + 64) / 128 = 128, and 128 × 128 / 255
            // rounds back to 64. Alpha 0 would divide by zero, so it gives 0, and a colour above
            // its alpha is capped at 255.
            rgba[i + c] = static_cast<uint8_t>(a == 0 ? 0 : std::min(255, (v * 255 + a / 2) / a));
        }
        rgba[i + 3] = static_cast<uint8_t>(a);
    }
    return testing_support::WritePng(static_cast<uint32_t>(image.width),
                                     static_cast<uint32_t>(image.height), rgba);
}

void PrintFrame(const std::string& name, const Bitmap& image) {
    const std::vector<uint8_t> png = PngBytes(image);
    // Short pieces: a console line of a few kilobytes reaches chromium's log whole.
    constexpr size_t Piece = 6000;
    // 6000 is a multiple of 3, so each full piece encodes to 8000 characters without padding and
    // the pieces can be joined in order before decoding.
    for (size_t at = 0; at < png.size(); at += Piece) {
        std::string line = "golden-frame: " + name + " ";
        Base64::append(line, png.data() + at, std::min(Piece, png.size() - at));
        std::printf("%s\n", line.c_str());
    }
    std::fflush(stdout);
}

void WritePngFile(const std::string& path, const Bitmap& image) {
    const std::vector<uint8_t> png = PngBytes(image);
    // Golden names may contain folders, and the folder for kept frames may not exist yet.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

::testing::AssertionResult MatchesGolden(const Bitmap& frame, const std::string& name) {
    const std::string golden = std::string(GEMVALE_TEST_DATA) + "/render/" + name + ".png";
    const char* write = std::getenv("GEMVALE_WRITE_GOLDEN");
    // Only the exact value 1 switches writing on, and only names that start with "rendered/" are
    // written; other stored images are still compared.
    if (write && std::string(write) == "1" && name.rfind("rendered/", 0) == 0) {
        WritePngFile(golden, frame);
        return ::testing::AssertionSuccess() << "wrote " << golden;
    }
    Bitmap want;
    // A missing or undecodable golden image becomes a failed assertion that names it, instead of
    // an exception. The frame is not kept in that case.
    try {
        want = ReadPngFile(golden);
    } catch (const std::exception& e) {
        return ::testing::AssertionFailure() << name << ": " << e.what();
    }
    const ImageDifference d = CompareImages(frame, want);
    const int64_t pixels = int64_t{frame.width} * frame.height;
    std::string flat = name;
    // Slashes become dashes so that kept frames lie in one flat folder: "rendered/menu" is kept as
    // "rendered-menu.png".
    std::replace(flat.begin(), flat.end(), '/', '-');
    const std::filesystem::path actual = ActualFolder() / (flat + ".png");
    if (WithinTolerance(d, pixels)) {
        // A frame kept by an earlier failure would only mislead now.
        std::error_code ignored;
        std::filesystem::remove(actual, ignored);
        return ::testing::AssertionSuccess();
    }
    std::string kept = "; the frame is in " + actual.string();
    // Failing to save the frame must not hide the mismatch, so the error only replaces the note at
    // the end of the message.
    try {
        WritePngFile(actual.string(), frame);
    } catch (const std::exception& e) {
        kept = "; the frame could not be kept: " + std::string(e.what());
    }
    std::ostringstream message;
    message << name << " differs from " << golden;
    // With unequal sizes no pixels were compared, so only the two sizes are worth printing.
    if (!d.sameSize)
        message << ": the frame is " << frame.width << "x" << frame.height << ", the golden image "
                << want.width << "x" << want.height;
    else
        message << ": " << d.beyondTwo << " of " << pixels << " pixels beyond 2, the worst "
                << d.worst << " at " << d.worstX << "," << d.worstY << " (frame " << Hex(d.actual)
                << ", golden " << Hex(d.golden) << ")";
    message << kept;
    return ::testing::AssertionFailure() << message.str();
}

}  // namespace kestrel::testsupport
