#pragma once
// The "ok" context of the maker's native extension (Android only; there is none on other
// hosts). Futures settle with the outcome of the native call.

#include <functional>
#include <string>

#include "ane/ANEFuture.h"
#include "ane/IVK.h"

namespace kestrel {

class IOK {
public:
    virtual ~IOK() = default;
    virtual void set_logger(std::function<void(const std::string&)> logger) = 0;
    virtual ANEFuturePtr initialize(const std::string& appId,
                                    const std::string& applicationKey) = 0;
    // permissions: the names joined by ","; the future's value is the token data
    // {access_token, session_secret_key}.
    virtual ANEFuturePtr login(const std::string& permissions) = 0;
    // The stored token data, or null.
    virtual ANEFuturePtr get_token() = 0;
    virtual void logout() = 0;
    // The parsed JSON answer of the API method.
    virtual ANEFuturePtr request(const std::string& method, const ANERequestParams& params) = 0;
};

}  // namespace kestrel
