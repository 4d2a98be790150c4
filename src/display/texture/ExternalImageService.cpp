/*
 * Fetches an image over HTTP, decodes the answer into a BitmapValue, and keeps the process-wide
 * pointer that decides whether this default or an installed service answers.
 */
#include "display/texture/ExternalImageService.h"

#include <memory>

#include "display/texture/BitmapValue.h"
#include "net/http/HttpLoadData.h"
#include "platform/ImageDecoder.h"
#include "utils/ByteArray.h"

namespace kestrel {

namespace {

class HttpImageService : public IExternalImageService {
public:
    PromisePtr load(const std::string& url) override {
        auto listener = std::make_shared<HttpLoadDataPromiseListener>();
        PromisePtr bytes = listener->getPromise();
        HttpLoadData::Make(HttpRequest::URL(url), listener, HttpLoadData::Format::Binary)->load();
        return bytes->then([](const Value& data) {
            std::shared_ptr<ByteArray> body = data.asBytes();
            try {
                platform::DecodedImage image =
                    platform::ImageDecoder::Decode(body->data(), body->length(), {});
                return Value(std::make_shared<BitmapValue>(
                    Bitmap{image.width, image.height, std::move(image.pixels)}));
            } catch (const platform::ImageDecodeError& e) {
                // Only a decoding error is turned into a rejection here, with the decoder's text
                // as the reason; a failed fetch has no handler of its own.
                return Value(Promise::Reject(std::string(e.what())));
            }
        });
    }
};

// Returns the pointer itself by reference so that install can overwrite it; null sends current to
// the fallback.
IExternalImageService*& Installed() {
    static IExternalImageService* service = nullptr;
    return service;
}

}  // namespace

IExternalImageService& ExternalImageService::current() {
    static HttpImageService fallback;
    return Installed() ? *Installed() : fallback;
}

// The pointer is not owned: an installed service must stay alive until another one replaces it.
IExternalImageService* ExternalImageService::install(IExternalImageService* service) {
    IExternalImageService* previous = Installed();
    Installed() = service;
    return previous;
}

}  // namespace kestrel
