/*
 * Reports the end of a picture load to its listener and turns encoded bytes into a bitmap value.
 * Both outcomes move the listener out of the member before calling it, so whichever comes first
 * makes the report and a later one returns without a call.
 */
#include "match3/model/user/avatar/AvatarLoader.h"

#include "log/Logger.h"

namespace match3 {

AvatarProviderRequestPtr AvatarLoader::Unavailable(std::shared_ptr<IAvatarListener> listener) {
    auto loader = std::make_shared<AvatarLoader>(std::move(listener));
    // The report goes out inside this call, so the caller gets a request that has already let go
    // of its listener.
    loader->cancel();
    return loader;
}

void AvatarLoader::WarnUnableFrom(std::string_view scheme, std::string_view reason) {
    kestrel::Log.warning("ava", "Unable to load avatar from $(scheme): $(reason)",
                         kestrel::Value(kestrel::Record{{"scheme", std::string(scheme)},
                                                        {"reason", std::string(reason)}}));
}

void AvatarLoader::succeed(const kestrel::BitmapValuePtr& image) {
    // Taken first, so a listener that cancels from its callback hears nothing more.
    std::shared_ptr<IAvatarListener> listener = std::move(listener_);
    if (!listener)
        return;
    listener->onAvatarImageReady(image);
    // Completion must come second: a relay clears its target on completion and would drop a
    // picture that followed.
    listener->onAvatarRequestCompleted();
}

void AvatarLoader::fail() {
    std::shared_ptr<IAvatarListener> listener = std::move(listener_);
    if (!listener)
        return;
    listener->onAvatarImageNotAvailable();
    listener->onAvatarRequestCompleted();
}

kestrel::BitmapValuePtr AvatarLoader::Decode(const uint8_t* bytes, size_t size,
                                             const kestrel::platform::ImageLimits& limits,
                                             std::string* reason) {
    try {
        kestrel::platform::DecodedImage decoded =
            kestrel::platform::ImageDecoder::Decode(bytes, size, limits);
        if (decoded.width <= 0 || decoded.height <= 0) {
            if (reason)
                *reason = "not a picture";
            return nullptr;
        }
        kestrel::Bitmap bitmap;
        bitmap.width = decoded.width;
        bitmap.height = decoded.height;
        bitmap.pixels = std::move(decoded.pixels);
        return std::make_shared<kestrel::BitmapValue>(std::move(bitmap));
    } catch (const kestrel::platform::ImageDecodeError& e) {
        // Only the decoder's own error becomes null with a reason; other exceptions, such as a
        // failed allocation, reach the caller.
        if (reason)
            *reason = e.what();
        return nullptr;
    }
}

}  // namespace match3
