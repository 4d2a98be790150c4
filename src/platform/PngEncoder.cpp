/*
 * Turns a picture into PNG bytes in memory: EncodePremultiplied checks the dimensions, converts
 * the pixels into a second buffer and has WriteImage pass the rows to libpng, whose write callback
 * appends to the result vector. A Failure owned by EncodePremultiplied carries the jump target and
 * the message. A libpng error therefore lands back in WriteImage, which returns false, and the
 * exception is thrown only after the libpng structures are freed.
 */
#include "platform/PngEncoder.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <string>

namespace kestrel::platform {
namespace {

void WriteBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// libpng reports errors by a long jump out of its C frames; no exception passes through them.
struct Failure {
    std::jmp_buf jump;
    char message[200];
};

[[noreturn]] void JumpOnError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<Failure*>(png_get_error_ptr(png));
    std::strncpy(failure->message, message ? message : "unknown error",
                 sizeof failure->message - 1);
    // strncpy adds no terminator when the message fills the 199 bytes it may copy, so the last
    // byte is set by hand.
    failure->message[sizeof failure->message - 1] = '\0';
    std::longjmp(failure->jump, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// Only trivially destroyed locals between the jump's two ends.
bool WriteImage(png_structp png, png_infop info, Failure& failure, std::vector<uint8_t>* out,
                const uint8_t* rgba, int32_t width, int32_t height) {
    // Returns 0 when the target is set and 1 when JumpOnError jumps back here. It has to come
    // before the libpng calls below, since an error in one of them needs a valid target.
    if (setjmp(failure.jump))
        return false;
    png_set_write_fn(png, out, WriteBytes, NoFlush);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int32_t y = 0; y < height; ++y)
        png_write_row(png, rgba + static_cast<size_t>(y) * rowBytes);
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

std::vector<uint8_t> PngEncoder::EncodePremultiplied(int32_t width, int32_t height,
                                                     const std::vector<uint8_t>& bgra) {
    // Checked before the casts below, which would turn a negative side into a huge size_t.
    if (width <= 0 || height <= 0)
        throw ImageEncodeError("PNG encoding failed: a side of 0");
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    if (bgra.size() != rowBytes * static_cast<size_t>(height))
        throw ImageEncodeError("PNG encoding failed: the pixels do not match the size");
    // Straight RGBA, rounded to the nearest.
    std::vector<uint8_t> rgba(bgra.size());
    for (size_t i = 0; i < bgra.size(); i += 4) {
        const unsigned a = bgra[i + 3];
        rgba[i + 3] = static_cast<uint8_t>(a);
        if (a == 0) {
            // A fully transparent pixel has no colour to recover, and the division below would be
            // by zero.
            rgba[i] = rgba[i + 1] = rgba[i + 2] = 0;
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            // Index 2 - c swaps blue and red. Adding a / 2 rounds to nearest: a channel of 64 at
            // alpha 128 gives (16320 + 64) / 128 = 128. A channel above its alpha, such as 200 at
            // alpha 100, gives 510 and is capped at 255.
            const unsigned v = (bgra[i + 2 - c] * 255u + a / 2) / a;
            rgba[i + c] = static_cast<uint8_t>(v > 255 ? 255 : v);
        }
    }

    std::vector<uint8_t> out;
    Failure failure{};
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, JumpOnError, IgnoreWarning);
    if (!png)
        throw ImageEncodeError("PNG encoding failed: no encoder");
    png_infop info = png_create_info_struct(png);
    const bool written = info && WriteImage(png, info, failure, &out, rgba.data(), width, height);
    // Runs after success and failure alike, ahead of the throw, so neither path leaks the libpng
    // structures.
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (!written)
        throw ImageEncodeError(std::string("PNG encoding failed: ") +
                               (info ? failure.message : "no encoder"));
    return out;
}

}  // namespace kestrel::platform
