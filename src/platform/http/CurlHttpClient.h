#pragma once
// The platform's HTTP client: libcurl's multi interface, pumped by a platform timer while any
// transfer runs. The web build has no libcurl; its client refuses every transfer.

#include <memory>

#include "platform/Http.h"

namespace kestrel::platform {

std::unique_ptr<IHttpClient> MakeCurlHttpClient();

}  // namespace kestrel::platform
