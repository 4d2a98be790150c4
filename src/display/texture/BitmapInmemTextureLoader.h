#pragma once
// A texture from a bitmap in memory. The loader keeps the bitmap for its whole life, so the
// texture can be made again after a context loss.

#include <memory>
#include <string>

#include "display/texture/ITextureLoader.h"
#include "render/Bitmap.h"

namespace kestrel {

class BitmapInmemTextureLoader : public ITextureLoader,
                                 public std::enable_shared_from_this<BitmapInmemTextureLoader> {
public:
    BitmapInmemTextureLoader(std::string id, Bitmap bitmap);
    // A rectangle texture of the bitmap's size, at the next processing of promises (0 when
    // the loader is gone by then).
    PromisePtr load(RenderDevice& device) override;

    const Bitmap& bitmap() const { return bitmap_; }

private:
    std::string id_;
    Bitmap bitmap_;
};

}  // namespace kestrel
