#pragma once
// A named CPU bitmap of a bundle: the file "/bundle/" and the reference (the loader picks the
// extension), loaded at the first load request of the resource's life and kept until reset.
// Ready once that load ends, also when it failed (then without a bitmap).

#include <memory>
#include <string>

#include "display/resource/LoadableResourceBase.h"
#include "display/texture/BitmapLoader.h"
#include "display/texture/BitmapValue.h"

namespace kestrel {

class ImageResource : public LoadableResourceBase {
public:
    explicit ImageResource(IVirtualFileSystem& vfs);
    ~ImageResource() override;

    std::string describe() const override { return "image:" + reference; }
    // Releases the bitmap; the resource does not load again.
    void reset() override;
    // Null before the load, after a failed one and after reset.
    const Bitmap* getBitmap() const { return bitmap_ ? &bitmap_->bitmap : nullptr; }

    std::string reference;

protected:
    void load() override;
    std::string className() const override { return "kestrel::ImageResource"; }

private:
    IVirtualFileSystem& vfs_;
    BitmapValuePtr bitmap_;
    bool onceLoaded_ = false;
    std::unique_ptr<BitmapLoader> loader_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace kestrel
