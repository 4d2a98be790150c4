/*
 * Starts a single bitmap load for a bundle image and reports Ready when it settles. The handlers
 * hold a weak alive_ token and test it before touching any member, since they may run after the
 * resource is gone.
 */
#include "display/texture/ImageResource.h"

#include "log/Logger.h"

namespace kestrel {

ImageResource::ImageResource(IVirtualFileSystem& vfs) : vfs_(vfs) {}

ImageResource::~ImageResource() {
    if (loader_)
        loader_->dispose();
}

void ImageResource::reset() {
    // Set even when nothing was loaded yet, so a later load returns at once.
    onceLoaded_ = true;
    bitmap_ = nullptr;
    // A load still pending is rejected with "canceled", and the failure handler then logs it and
    // reports Ready.
    if (loader_)
        loader_->dispose();
}

void ImageResource::load() {
    if (onceLoaded_)
        return;
    onceLoaded_ = true;
    loader_ = std::make_unique<BitmapLoader>(vfs_, Path::FromString("/bundle/" + reference));
    std::weak_ptr<int> alive = alive_;
    loader_->load()->then(
        [this, alive](const Value& result) {
            if (alive.expired())
                return Value();
            bitmap_ = result.objectAs<BitmapValue>();
            if (bitmap_)
                Log.trace("image", "Image $(name) loaded as a $(width)x$(height) PNG",
                          Record{{"name", reference},
                                 {"width", bitmap_->bitmap.width},
                                 {"height", bitmap_->bitmap.height}});
            changeStatus(LoadableResourceStatus::Ready());
            return Value();
        },
        [this, alive](const Value& reason) {
            if (alive.expired())
                return Value();
            Log.error("image", "Failed to load image $(name): $(reason)",
                      Record{{"name", reference}, {"reason", reason}});
            changeStatus(LoadableResourceStatus::Ready());
            return Value();
        });
}

}  // namespace kestrel
