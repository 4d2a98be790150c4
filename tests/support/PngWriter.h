#pragma once
// Test helper: writes PNG files by hand (8-bit RGBA, filter 0, one zlib stream), so that image
// fixtures are made by the tests themselves. The declared size is written as given, whatever
// the pixels, to make files whose header claims more than their data holds.

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

inline void PngPut32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

inline void PngChunk(std::vector<uint8_t>& out, const char* type,
                     const std::vector<uint8_t>& body) {
    PngPut32(out, static_cast<uint32_t>(body.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    PngPut32(out, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// rgba: straight-alpha rows of `rowWidth` pixels, top first.
inline std::vector<uint8_t> WritePng(uint32_t width, uint32_t height,
                                     const std::vector<uint8_t>& rgba, uint32_t rowWidth) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> ihdr;
    PngPut32(ihdr, width);
    PngPut32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    PngChunk(out, "IHDR", ihdr);
    std::vector<uint8_t> raw;
    for (size_t row = 0; rowWidth > 0 && row * rowWidth * 4 < rgba.size(); ++row) {
        raw.push_back(0);
        raw.insert(raw.end(), rgba.begin() + row * rowWidth * 4,
                   rgba.begin() + (row + 1) * rowWidth * 4);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(packedSize);
    PngChunk(out, "IDAT", packed);
    PngChunk(out, "IEND", {});
    return out;
}

inline std::vector<uint8_t> WritePng(uint32_t width, uint32_t height,
                                     const std::vector<uint8_t>& rgba) {
    return WritePng(width, height, rgba, width);
}

}  // namespace testing_support
