#include "match3/model/user/avatar/LinkAvatarLoader.h"

#include "match3/model/user/avatar/AvatarReferences.h"

namespace match3 {

void LinkAvatarLoader::start(kestrel::HttpRequest request) {
    kestrel::HttpLoadImage::Limits limits;
    limits.maxBytes = static_cast<int64_t>(AvatarReferences::MaxPictureBytes);
    limits.image = AvatarReferences::PictureLimits();
    load_ = kestrel::HttpLoadImage::Make(std::move(request), shared_from_this(), limits);
    load_->load();
}

void LinkAvatarLoader::cancel() {
    std::shared_ptr<kestrel::HttpLoadImage> load = std::move(load_);
    AvatarLoader::cancel();
    if (load)
        load->cancel();
}

void LinkAvatarLoader::onImageReady(kestrel::platform::DecodedImage image) {
    load_.reset();
    kestrel::Bitmap bitmap;
    bitmap.width = image.width;
    bitmap.height = image.height;
    bitmap.pixels = std::move(image.pixels);
    succeed(std::make_shared<kestrel::BitmapValue>(std::move(bitmap)));
}

void LinkAvatarLoader::onImageError(const std::string&) {
    load_.reset();
    fail();
}

}  // namespace match3
