// The image decoder (PNG, JPEG, WebP by signature) on arbitrary bytes, under limits small
// enough that no input can take much memory. A decoded image fits the limits, has exactly
// width × height × 4 bytes, and is premultiplied: no colour channel above its alpha.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ImageDecoder.h"
#include "support/FuzzCheck.h"

using namespace kestrel::platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ImageLimits limits;
    limits.maxSide = 2048;
    limits.maxPixels = int64_t{1} << 20;
    DecodedImage image;
    try {
        image = ImageDecoder::Decode(data, size, limits);
    } catch (const ImageDecodeError&) {
        return 0;
    }
    if (image.width < 1 || image.height < 1 || image.width > limits.maxSide ||
        image.height > limits.maxSide || int64_t{image.width} * image.height > limits.maxPixels)
        kestrel::fuzz::fault("image decode", "a decoded size outside the limits");
    if (image.pixels.size() != size_t(image.width) * size_t(image.height) * 4)
        kestrel::fuzz::fault("image decode", "pixel bytes do not match the size");
    for (size_t i = 0; i < image.pixels.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            if (image.pixels[i + c] > image.pixels[i + 3])
                kestrel::fuzz::fault("image decode", "a colour above its alpha");
    return 0;
}
