#pragma once
// Fetches one network picture for the link, user-content and Facebook providers: on the apps
// an HTTP image load of at most 8 MiB, decoded at most 4096 pixels a side; failures are not
// available, nothing logged. A cancel stops the transfer.
//
// Not built yet: the web build's fetch through the hosting page; there a request is refused
// with the provider's warning naming that.

#include <functional>
#include <memory>
#include <string>

#include "match3/model/user/avatar/AvatarLoader.h"
#include "net/http/HttpLoadImage.h"

namespace match3 {

class LinkAvatarLoader : public AvatarLoader,
                         public kestrel::IHttpLoadImageListener,
                         public std::enable_shared_from_this<LinkAvatarLoader> {
public:
    using AvatarLoader::AvatarLoader;

    // Starts the fetch of the request, whose address the provider has checked.
    void start(kestrel::HttpRequest request);
    void cancel() override;

    void onImageReady(kestrel::platform::DecodedImage image) override;
    void onImageError(const std::string& reason) override;

private:
    std::shared_ptr<kestrel::HttpLoadImage> load_;
};

}  // namespace match3
