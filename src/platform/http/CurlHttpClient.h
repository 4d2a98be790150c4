#pragma once
// The platform's HTTP client: libcurl's multi interface, pumped by a platform timer while any
// transfer runs. The web build has no libcurl; its client is the host's fetch
// (web/CurlHttpClientWeb.cpp).

#include <memory>
#include <string>

#include "platform/Http.h"

namespace kestrel::platform {

std::unique_ptr<IHttpClient> MakeCurlHttpClient();

// The protocols a transfer's redirects may use, as libcurl lists them: one that starts on
// https (in any letter case) keeps to https, so no redirect carries it on in clear.
const char* RedirectProtocols(const std::string& url);

}  // namespace kestrel::platform
