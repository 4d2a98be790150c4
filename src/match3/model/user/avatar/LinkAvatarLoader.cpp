/*
 * Fetches one picture by one of two routes, a direct HTTP load or the hosting page, and brings
 * either to one succeed or fail of the base loader. The HTTP route reports through onImageReady
 * and onImageError, the page route through the promise callbacks and pageAnswered. Only the HTTP
 * route fills load_, so that field also tells cancel whether there is a transfer to stop.
 */
#include "match3/model/user/avatar/LinkAvatarLoader.h"

#include "match3/model/user/avatar/AvatarReferences.h"
#include "match3/service/jsapi/JSHost.h"
#include "utils/ByteArray.h"

namespace match3 {

void LinkAvatarLoader::start(kestrel::HttpRequest request) {
    kestrel::HttpLoadImage::Limits limits;
    limits.maxBytes = static_cast<int64_t>(AvatarReferences::MaxPictureBytes);
    limits.image = AvatarReferences::PictureLimits();
    // A load that fails inside load() reports, and drops load_, at once.
    std::shared_ptr<kestrel::HttpLoadImage> load =
        kestrel::HttpLoadImage::Make(std::move(request), shared_from_this(), limits);
    // Stored before load() runs: set afterwards, a load that had already failed would stay in
    // load_. The local pointer keeps the object alive while its own callback drops the member.
    load_ = load;
    load->load();
}

void LinkAvatarLoader::startThroughPage(JSHost& host, const std::string& address, Warning warn) {
    // The page's answer keeps the loader until it comes.
    std::shared_ptr<LinkAvatarLoader> self = shared_from_this();
    host.proxyLoad(address)->then(
        [self, warn](const kestrel::Value& bytes) {
            self->pageAnswered(bytes, warn);
            return kestrel::Value();
        },
        [self, warn](const kestrel::Value& reason) {
            // After a cancel the listener is gone, so a late rejection neither warns nor reports
            // again.
            if (self->holdsListener()) {
                warn(reason);
                self->fail();
            }
            return kestrel::Value();
        });
}

void LinkAvatarLoader::pageAnswered(const kestrel::Value& bytes, const Warning& warn) {
    if (!holdsListener())
        return;
    if (!bytes.isBytes()) {
        warn(kestrel::Value("the page answered no bytes"));
        fail();
        return;
    }
    const std::shared_ptr<kestrel::ByteArray> data = bytes.asBytes();
    // Checked before decoding; exactly the limit still passes.
    if (data->length() > AvatarReferences::MaxPictureBytes) {
        warn(kestrel::Value("too large"));
        fail();
        return;
    }
    std::string reason;
    kestrel::BitmapValuePtr image =
        Decode(data->data(), data->length(), AvatarReferences::PictureLimits(), &reason);
    if (!image) {
        warn(kestrel::Value(reason));
        fail();
        return;
    }
    succeed(image);
}

void LinkAvatarLoader::cancel() {
    // Taken out first, so that a second cancel made from inside the base cancel finds nothing to
    // stop. On the page route this is null and only the base part acts.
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

// The reason is dropped here because this route fails without a warning.
void LinkAvatarLoader::onImageError(const std::string&) {
    load_.reset();
    fail();
}

}  // namespace match3
