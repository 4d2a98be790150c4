/*
 * Hands out the installed HTTP client, or a default one made the first time it is needed, and one
 * shared settings object.
 */
#include "platform/Http.h"

#include "platform/http/CurlHttpClient.h"

namespace kestrel::platform {

namespace {

IHttpClient& Default() {
    static std::unique_ptr<IHttpClient> client = MakeCurlHttpClient();
    return *client;
}

IHttpClient*& Installed() {
    static IHttpClient* client = nullptr;
    return client;
}

}  // namespace

IHttpClient& Http::current() {
    IHttpClient* client = Installed();
    return client ? *client : Default();
}

IHttpClient* Http::install(IHttpClient* client) {
    // Through current(), so that the default client is reported, and made if need be, instead of
    // null.
    IHttpClient* previous = &current();
    Installed() = client;
    return previous;
}

HttpSettings& Http::settings() {
    static HttpSettings settings;
    return settings;
}

}  // namespace kestrel::platform
