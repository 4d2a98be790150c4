/*
 * Tells an image's format from its first bytes, checks a declared size against the limits, and
 * turns straight alpha into premultiplied in place. The functions share no state. CheckSize takes
 * the format only to name it in its error text.
 */
#include <cstring>
#include <string>

#include "platform/ImageDecoder.h"

namespace kestrel::platform {

ImageDecoder::Format ImageDecoder::Detect(const uint8_t* bytes, size_t size) {
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size >= 8 && std::memcmp(bytes, png, 8) == 0)
        return Format::Png;
    if (size >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff)
        return Format::Jpeg;
    // Bytes 4 to 7 hold the RIFF length, which varies by file, so they are skipped.
    if (size >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WEBP", 4) == 0)
        return Format::Webp;
    return Format::Unknown;
}

const char* ImageDecoder::FormatName(Format format) {
    switch (format) {
        case Format::Png:
            return "PNG";
        case Format::Jpeg:
            return "JPEG";
        case Format::Webp:
            return "WebP";
        case Format::Unknown:
            break;
    }
    return "unknown";
}

void ImageDecoder::CheckSize(Format format, int64_t width, int64_t height,
                             const ImageLimits& limits) {
    const std::string what = std::string(FormatName(format)) + " image of " +
                             std::to_string(width) + "x" + std::to_string(height);
    if (width < 1 || height < 1)
        throw ImageDecodeError(what + " has no pixels");
    if (width > limits.maxSide || height > limits.maxSide)
        throw ImageDecodeError(what + " has a side above " + std::to_string(limits.maxSide));
    // The sides are already bounded by a 32-bit limit here, so the 64-bit product cannot overflow.
    if (width * height > limits.maxPixels)
        throw ImageDecodeError(what + " has more than " + std::to_string(limits.maxPixels) +
                               " pixels");
}

void ImageDecoder::Premultiply(std::vector<uint8_t>& pixels) {
    // Writing the bound as i + 3 keeps an empty vector from wrapping below zero.
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const uint32_t a = pixels[i + 3];
        if (a == 255)
            continue;
        // Adding 127 rounds to nearest: colour 200 at alpha 128 gives 25727 / 255 = 100. A second
        // pass would darken the pixels again.
        for (size_t c = 0; c < 3; ++c)
            pixels[i + c] = static_cast<uint8_t>((pixels[i + c] * a + 127) / 255);
    }
}

}  // namespace kestrel::platform
