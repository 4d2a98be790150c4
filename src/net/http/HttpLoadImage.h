#pragma once
// One HTTP load of a picture: the bytes of a 2xx answer, decoded in full to premultiplied
// BGRA, reported to a listener as the image or as the reason there is none, exactly once. An
// answer larger than the byte limit is stopped as soon as its announced or received size
// passes it, before it is kept whole; the decoder checks the declared size against the image
// limits before taking pixel memory. A decoded result without pixels is "not a picture".
//
// A loader keeps itself alive while its load runs, so callers may drop it after load().

#include <cstdint>
#include <memory>
#include <string>

#include "net/http/HttpLoadData.h"
#include "platform/ImageDecoder.h"

namespace kestrel {

class IHttpLoadImageListener {
public:
    virtual ~IHttpLoadImageListener() = default;
    virtual void onImageReady(platform::DecodedImage image) = 0;
    // reason: the load's error text, the decoder's, "too large" or "cancelled".
    virtual void onImageError(const std::string& reason) = 0;
};

class HttpLoadImage : public IHttpLoadDataListener,
                      public std::enable_shared_from_this<HttpLoadImage> {
public:
    struct Limits {
        int64_t maxBytes = int64_t{8} << 20;
        platform::ImageLimits image;
    };

    static std::shared_ptr<HttpLoadImage> Make(HttpRequest request,
                                               std::shared_ptr<IHttpLoadImageListener> listener,
                                               Limits limits);
    void load();
    // Without an outcome yet: reports "cancelled"; in every case stops the transfer.
    void cancel();

    void onCompleted(const std::string& status) override;
    void onError(const std::string& code, const Value& error) override;
    void onProgress(double amount, double total) override;
    void onDataReady(const Value& data) override;

private:
    HttpLoadImage(HttpRequest request, std::shared_ptr<IHttpLoadImageListener> listener,
                  Limits limits)
        : request_(std::move(request)), listener_(std::move(listener)), limits_(limits) {}
    void fail(const std::string& reason);

    HttpRequest request_;
    std::shared_ptr<IHttpLoadImageListener> listener_;
    Limits limits_;
    std::shared_ptr<HttpLoadData> data_;
    std::shared_ptr<HttpLoadImage> self_;
};

}  // namespace kestrel
