#pragma once
// The render device's record of one GPU texture.

#include <cstdint>
#include <string>

#include "platform/RenderContext.h"
#include "render/Bitmap.h"

namespace kestrel {

class RenderDeviceTexture {
public:
    static constexpr int32_t TYPE_RECTANGLE = 0;
    static constexpr int32_t TYPE_2D = 1;

    explicit RenderDeviceTexture(int32_t id) : id(id) {}

    void set_to(platform::GpuHandle texture, int32_t w, int32_t h, int32_t fmt, bool rtt,
                int32_t kind);
    // A rectangle texture takes the bitmap whole at level 0; a 2D texture at `mipLevel`,
    // whose size is the texture's halved that many times (at least 1). Raises "bad_bitmap"
    // for a bitmap of another size or with too few bytes.
    void upload(platform::IGpuContext& context, const Bitmap& bitmap, int32_t mipLevel);
    // Releases the GPU texture if there is one (a lost context only forgets it).
    void dispose(platform::IGpuContext* context);
    void on_disposed() { handle = 0; }

    const int32_t id;
    platform::GpuHandle handle = 0;
    std::string debug_marker;
    int32_t width = 0;
    int32_t height = 0;
    int32_t format = 0;
    bool render_to_texture = false;
    int32_t type = TYPE_RECTANGLE;
};

}  // namespace kestrel
