#include "net/http/HttpLoadImage.h"

#include "utils/ByteArray.h"

namespace kestrel {

namespace {

// Hands the load data's events to the image loader without keeping it alive: the image
// loader owns the data load, not the other way round.
class Forward : public IHttpLoadDataListener {
public:
    explicit Forward(std::weak_ptr<IHttpLoadDataListener> to) : to_(std::move(to)) {}
    void onCompleted(const std::string& status) override {
        if (auto to = to_.lock())
            to->onCompleted(status);
    }
    void onError(const std::string& code, const Value& error) override {
        if (auto to = to_.lock())
            to->onError(code, error);
    }
    void onProgress(double amount, double total) override {
        if (auto to = to_.lock())
            to->onProgress(amount, total);
    }
    void onDataReady(const Value& data) override {
        if (auto to = to_.lock())
            to->onDataReady(data);
    }

private:
    std::weak_ptr<IHttpLoadDataListener> to_;
};

}  // namespace

std::shared_ptr<HttpLoadImage> HttpLoadImage::Make(HttpRequest request,
                                                   std::shared_ptr<IHttpLoadImageListener> listener,
                                                   Limits limits) {
    return std::shared_ptr<HttpLoadImage>(
        new HttpLoadImage(std::move(request), std::move(listener), limits));
}

void HttpLoadImage::load() {
    if (!listener_ || data_)
        return;
    self_ = shared_from_this();
    // Both stay alive through a load that fails inside load() and reports at once.
    std::shared_ptr<HttpLoadImage> keep = self_;
    std::shared_ptr<HttpLoadData> data = HttpLoadData::Make(
        request_, std::make_shared<Forward>(weak_from_this()), HttpLoadData::Format::Binary);
    data_ = data;
    data->load();
}

void HttpLoadImage::cancel() {
    fail("cancelled");
}

void HttpLoadImage::onCompleted(const std::string&) {
    // Every outcome reported itself; a completion without one is a failure.
    fail("no answer");
}

void HttpLoadImage::onError(const std::string& code, const Value& error) {
    const auto* kestrelError = error.errorAs<KestrelError>();
    fail(kestrelError ? kestrelError->toString() : code);
}

void HttpLoadImage::onProgress(double amount, double total) {
    const auto limit = static_cast<double>(limits_.maxBytes);
    if (amount > limit || total > limit)
        fail("too large");
}

void HttpLoadImage::onDataReady(const Value& data) {
    if (!listener_)
        return;
    const std::shared_ptr<ByteArray> bytes = data.asBytes();
    if (static_cast<int64_t>(bytes->length()) > limits_.maxBytes) {
        fail("too large");
        return;
    }
    platform::DecodedImage image;
    try {
        image = platform::ImageDecoder::Decode(bytes->data(), bytes->length(), limits_.image);
    } catch (const platform::ImageDecodeError& e) {
        fail(e.what());
        return;
    }
    if (image.width <= 0 || image.height <= 0) {
        fail("not a picture");
        return;
    }
    std::shared_ptr<IHttpLoadImageListener> listener = std::move(listener_);
    std::shared_ptr<HttpLoadImage> keep = std::move(self_);
    // The data load ends by itself right after this call.
    data_.reset();
    listener->onImageReady(std::move(image));
}

void HttpLoadImage::fail(const std::string& reason) {
    std::shared_ptr<IHttpLoadImageListener> listener = std::move(listener_);
    std::shared_ptr<HttpLoadImage> keep = std::move(self_);
    // Stopping the transfer reports "cancelled" to the forwarder, which finds no listener.
    std::shared_ptr<HttpLoadData> data = std::move(data_);
    if (data)
        data->cancel();
    if (listener)
        listener->onImageError(reason);
}

}  // namespace kestrel
