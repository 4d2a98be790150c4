#pragma once
// Fetches one network picture for the link, user-content and Facebook providers, at most
// 8 MiB, decoded at most 4096 pixels a side. On the apps an HTTP image load, whose failures
// are not available with nothing logged; a cancel stops the transfer. In a page the page's
// "proxy_load", whose failures (the page's rejection, bytes past the limit, the decoder's
// error) are not available after the provider's warning; what the page answers after a
// cancel is dropped.

#include <functional>
#include <memory>
#include <string>

#include "match3/model/user/avatar/AvatarLoader.h"
#include "net/http/HttpLoadImage.h"

namespace match3 {

class JSHost;

class LinkAvatarLoader : public AvatarLoader,
                         public kestrel::IHttpLoadImageListener,
                         public std::enable_shared_from_this<LinkAvatarLoader> {
public:
    using AvatarLoader::AvatarLoader;

    // Starts the fetch of the request, whose address the provider has checked.
    void start(kestrel::HttpRequest request);
    // The provider's warning of a failure through the page, with its reason.
    using Warning = std::function<void(const kestrel::Value& reason)>;
    // Starts the fetch of the address through the hosting page.
    void startThroughPage(JSHost& host, const std::string& address, Warning warn);
    void cancel() override;

    void onImageReady(kestrel::platform::DecodedImage image) override;
    void onImageError(const std::string& reason) override;

private:
    void pageAnswered(const kestrel::Value& bytes, const Warning& warn);

    std::shared_ptr<kestrel::HttpLoadImage> load_;
};

}  // namespace match3
