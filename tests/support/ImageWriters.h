#pragma once
// Test helper: JPEG and WebP fixtures written with the libraries' own encoders (native builds,
// linked with the image libraries).

#include <cstdint>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>
#include <webp/encode.h>

namespace testing_support {

// A grey JPEG of one shade.
inline std::vector<uint8_t> WriteJpeg(int width, int height, uint8_t grey) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(width), grey);
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

// A lossless WebP of straight-alpha BGRA pixels.
inline std::vector<uint8_t> WriteWebpLossless(const std::vector<uint8_t>& bgra, int width,
                                              int height) {
    uint8_t* output = nullptr;
    size_t size = WebPEncodeLosslessBGRA(bgra.data(), width, height, width * 4, &output);
    std::vector<uint8_t> out(output, output + size);
    WebPFree(output);
    return out;
}

}  // namespace testing_support
