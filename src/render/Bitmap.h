#pragma once
// A CPU image in premultiplied BGRA, rows top first.

#include <cstdint>
#include <vector>

namespace kestrel {

struct Bitmap {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;  // width × height × 4 bytes
};

}  // namespace kestrel
