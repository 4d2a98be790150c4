#pragma once
// PNG encoding of premultiplied BGRA pictures (rows top first) with libpng, at zlib's fastest
// compression: what the apps keep on disk is written often and read once per run. The colour
// is un-premultiplied into straight RGBA, so a decode premultiplies it back to within one step
// of rounding per channel.

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace kestrel::platform {

class ImageEncodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PngEncoder {
public:
    // Raises ImageEncodeError for a side of 0 or less, pixels of another length, or a failure
    // of the encoder.
    static std::vector<uint8_t> EncodePremultiplied(int32_t width, int32_t height,
                                                    const std::vector<uint8_t>& bgra);
};

}  // namespace kestrel::platform
