#pragma once
// What the four loaders share: a loader holds its listener until it reports, and reports one
// outcome at most, always followed by the completion, after which it drops the listener. A
// cancel while the listener is held reports not-available and completion at once; whatever
// the transfer delivers later is dropped.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "match3/model/user/avatar/IAvatarProvider.h"
#include "platform/ImageDecoder.h"

namespace match3 {

class AvatarLoader : public IAvatarProviderRequest {
public:
    explicit AvatarLoader(std::shared_ptr<IAvatarListener> listener)
        : listener_(std::move(listener)) {}

    void cancel() override { fail(); }

    // A request over before it returns: not available, then completed.
    static AvatarProviderRequestPtr Unavailable(std::shared_ptr<IAvatarListener> listener);
    // The "ava" warning "Unable to load avatar from $(scheme): $(reason)".
    static void WarnUnableFrom(std::string_view scheme, std::string_view reason);

protected:
    bool holdsListener() const { return listener_ != nullptr; }
    void succeed(const kestrel::BitmapValuePtr& image);
    void fail();
    // The picture the bytes decode to within the limits, or null (the decoder's error, or a
    // result with no pixels: not a picture), with the reason when one is asked for.
    static kestrel::BitmapValuePtr Decode(const uint8_t* bytes, size_t size,
                                          const kestrel::platform::ImageLimits& limits,
                                          std::string* reason = nullptr);

private:
    std::shared_ptr<IAvatarListener> listener_;
};

}  // namespace match3
