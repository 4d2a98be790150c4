#pragma once
// The "vk" context of the maker's native extension (Android only; there is none on other
// hosts). Futures settle with the outcome of the native call.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ane/ANEFuture.h"
#include "data/Value.h"

namespace kestrel {

// A stored VK login: the user id and the access token text (a credential).
struct VKAccessToken {
    std::string uid;
    std::string token;

    // "uid" and "token" of a JSON object (a number as its decimal text); none for anything
    // else.
    static std::optional<VKAccessToken> FromObject(const Value& object);
};

// A VK or OK API method's parameters, as name and value pairs in order.
using ANERequestParams = std::vector<std::pair<std::string, std::string>>;

class IVK {
public:
    virtual ~IVK() = default;
    // The context's own log lines go to the function.
    virtual void set_logger(std::function<void(const std::string&)> logger) = 0;
    virtual ANEFuturePtr initialize(const std::string& appId) = 0;
    // permissions: the names joined by ",".
    virtual ANEFuturePtr login(const std::string& permissions) = 0;
    // The stored token, none without a login; may raise the extension's error.
    virtual std::optional<VKAccessToken> get_token() = 0;
    virtual void logout() = 0;
    // The parsed JSON answer of the API method.
    virtual ANEFuturePtr request(const std::string& method, const ANERequestParams& params) = 0;
};

}  // namespace kestrel
