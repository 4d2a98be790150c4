#pragma once
// Decoding of PNG, JPEG and WebP images from bytes, in full, to premultiplied BGRA with rows
// top first. The format is told by the bytes' signature, not by a file name. The declared
// size is checked against the limits before any pixel memory is taken, so a small file that
// claims a huge image fails at once. The web build links the same libraries, built for wasm,
// and decodes the same pixels.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace kestrel::platform {

// What decoding raises for bytes it cannot turn into an image (the message says why).
class ImageDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ImageLimits {
    // No side above this (the GPU's largest texture side where the image becomes a texture).
    int32_t maxSide = 16384;
    // No more pixels than this: 8192 × 8192, 256 MiB of pixels.
    int64_t maxPixels = int64_t{8192} * 8192;
};

struct DecodedImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;  // width × height × 4 bytes
};

class ImageDecoder {
public:
    enum class Format { Unknown, Png, Jpeg, Webp };

    static Format Detect(const uint8_t* bytes, size_t size);
    static const char* FormatName(Format format);
    static DecodedImage Decode(const uint8_t* bytes, size_t size, const ImageLimits& limits);
    // Raises unless a width × height image fits the limits.
    static void CheckSize(Format format, int64_t width, int64_t height, const ImageLimits& limits);
    // Straight-alpha BGRA or RGBA to premultiplied, in place: c × a / 255, rounded.
    static void Premultiply(std::vector<uint8_t>& pixels);
};

}  // namespace kestrel::platform
