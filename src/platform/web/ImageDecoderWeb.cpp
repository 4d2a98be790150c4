#include <string>

#include "platform/ImageDecoder.h"

// The web build carries no image libraries yet: every format is refused by name, after the
// same signature check as elsewhere.

namespace kestrel::platform {

DecodedImage ImageDecoder::Decode(const uint8_t* bytes, size_t size, const ImageLimits&) {
    const Format format = Detect(bytes, size);
    if (format == Format::Unknown)
        throw ImageDecodeError(
            "Image decoding failed: the bytes are not a PNG, JPEG or WebP image");
    throw ImageDecodeError(std::string(FormatName(format)) +
                           " decoding is not built into the web build");
}

}  // namespace kestrel::platform
