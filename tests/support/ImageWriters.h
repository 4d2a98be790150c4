#pragma once
// Test helper: JPEG and WebP fixtures written with the libraries' own encoders.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>
#include <webp/encode.h>

namespace testing_support {

// A grey JPEG of one shade, progressive when asked.
inline std::vector<uint8_t> WriteJpeg(int width, int height, uint8_t grey,
                                      bool progressive = false) {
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
    if (progressive)
        jpeg_simple_progression(&info);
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

// The JPEG with its first scan (marker, header and entropy-coded data) repeated `times` more
// times before the rest of the file.
inline std::vector<uint8_t> RepeatFirstScan(const std::vector<uint8_t>& jpeg, int times) {
    size_t start = 0;
    for (size_t i = 2; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xff && jpeg[i + 1] == 0xda) {
            start = i;
            break;
        }
    // The scan's data ends at the next marker other than a stuffed zero or a restart marker.
    size_t end = start + 2 + ((jpeg[start + 2] << 8) | jpeg[start + 3]);
    while (end + 1 < jpeg.size() && !(jpeg[end] == 0xff && jpeg[end + 1] != 0 &&
                                      (jpeg[end + 1] < 0xd0 || jpeg[end + 1] > 0xd7)))
        ++end;
    std::vector<uint8_t> out(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(end));
    for (int n = 0; n < times; ++n)
        out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(start),
                   jpeg.begin() + static_cast<std::ptrdiff_t>(end));
    out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(end), jpeg.end());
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
