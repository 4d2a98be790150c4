#include <stdexcept>

#include "platform/http/CurlHttpClient.h"

namespace kestrel::platform {

namespace {

// The browser build carries no HTTP transport of its own: every transfer is refused when it
// is asked for, so a load fails at once with this message instead of never completing.
class RefusingHttpClient : public IHttpClient {
public:
    std::unique_ptr<IHttpTransfer> start(const HttpRequestData& request, IHttpEvents&) override {
        throw std::runtime_error("HTTP requests are not available in the web build: " +
                                 request.url);
    }
    size_t active() const override { return 0; }
};

}  // namespace

std::unique_ptr<IHttpClient> MakeCurlHttpClient() {
    return std::make_unique<RefusingHttpClient>();
}

}  // namespace kestrel::platform
