#pragma once
// The texture of a bitmap's own size on a device, filled at mip level 0 and marked for
// debugging. A texture made and then failed to fill is destroyed again before the error goes on.

#include <cstdint>
#include <string>

#include "render/Bitmap.h"

namespace kestrel {

class RenderDevice;

class TextureUpload {
public:
    // A 2D texture when pot is set, else a rectangle texture; raises on failure.
    static int32_t Create(RenderDevice& device, const Bitmap& bitmap, bool pot,
                          const std::string& marker);
};

}  // namespace kestrel
