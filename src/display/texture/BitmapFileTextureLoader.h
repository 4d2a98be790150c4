#pragma once
// A texture from a bitmap file of the content file system, at the bitmap's own size: a 2D
// texture when forcePOT is set, a rectangle texture otherwise. The decoded bitmap is dropped
// right after the upload. Images with a side above the device's largest texture fail in the
// decoder, before their pixels are allocated.

#include <memory>

#include "display/texture/BitmapLoader.h"
#include "display/texture/ITextureLoader.h"

namespace kestrel {

class BitmapFileTextureLoader : public ITextureLoader,
                                public std::enable_shared_from_this<BitmapFileTextureLoader> {
public:
    // Raises "invalid format" for a format other than 1 (BGRA).
    BitmapFileTextureLoader(IVirtualFileSystem& vfs, Path path, int32_t format, bool forcePOT);
    PromisePtr load(RenderDevice& device) override;

    bool forcePOT() const { return forcePOT_; }
    const BitmapLoader& bitmapLoader() const { return loader_; }

private:
    BitmapLoader loader_;
    bool forcePOT_;
};

// Raises "invalid format" unless the format is 1.
void CheckTextureFormat(int32_t format);

}  // namespace kestrel
