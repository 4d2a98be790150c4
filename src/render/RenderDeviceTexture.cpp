/*
 * Records the handle, size and format of one GPU texture and checks each bitmap against them
 * before its pixels go to the context. set_to has to come before upload, which reads the record.
 */
#include "render/RenderDeviceTexture.h"

#include <algorithm>

#include "error/KestrelError.h"

namespace kestrel {

// Overwrites the handle without deleting the former texture, so a live one has to be disposed
// first.
void RenderDeviceTexture::set_to(platform::GpuHandle texture, int32_t w, int32_t h, int32_t fmt,
                                 bool rtt, int32_t kind) {
    handle = texture;
    width = w;
    height = h;
    format = fmt;
    render_to_texture = rtt;
    type = kind;
}

void RenderDeviceTexture::upload(platform::IGpuContext& context, const Bitmap& bitmap,
                                 int32_t mipLevel) {
    const int32_t level = type == TYPE_2D ? mipLevel : 0;
    // Bounded before the shifts below, since shifting a 32-bit value by 32 or more is undefined.
    if (level < 0 || level > 30) {
        throw KestrelError("bad_bitmap", "Mip level $(level) of texture $(id)",
                           std::make_shared<Record>(Record{{"level", level}, {"id", id}}));
    }
    // A 256x64 texture at level 7 gives 256 >> 7 = 2 and 64 >> 7 = 0, raised to 1, so it takes a
    // 2x1 bitmap with at least 8 bytes.
    const int32_t w = std::max(1, width >> level), h = std::max(1, height >> level);
    if (bitmap.width != w || bitmap.height != h ||
        bitmap.pixels.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
        throw KestrelError(
            "bad_bitmap",
            "Bitmap of $(bw)x$(bh) for level $(level) of texture $(id), which is $(w)x$(h)",
            std::make_shared<Record>(Record{{"bw", bitmap.width},
                                            {"bh", bitmap.height},
                                            {"level", level},
                                            {"id", id},
                                            {"w", w},
                                            {"h", h}}));
    }
    context.uploadTexture(handle, level, w, h, bitmap.pixels.data());
}

void RenderDeviceTexture::dispose(platform::IGpuContext* context) {
    if (handle && context)
        context->deleteTexture(handle);
    on_disposed();
}

}  // namespace kestrel
