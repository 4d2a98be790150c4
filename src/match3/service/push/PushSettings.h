#pragma once
// The push settings services of the portals VK, OK and MY on the game server (path
// "/api/push"): the portal's auth material and the scripts' two switches. A failed call is
// reported to the caller only; nothing is retried here.

#include <string>

#include "promise/Promise.h"

namespace kestrel {
class EnvironmentConfig;
}

namespace match3 {

class PushSettingsService {
public:
    // api: "VKPush:0.0.1" and the like; tokenKey: the argument name of the auth material.
    PushSettingsService(std::string api, std::string tokenKey)
        : api_(std::move(api)), tokenKey_(std::move(tokenKey)) {}
    PushSettingsService(const PushSettingsService&) = delete;
    PushSettingsService& operator=(const PushSettingsService&) = delete;

    // The service address (PUSH_URL); until it is set every call rejects naming it.
    void configure(std::string url) { url_ = std::move(url); }
    // All three services at the environment's PUSH_URL.
    static void ConfigureAll(const kestrel::EnvironmentConfig& environment);

    // "configure_push" with the auth material and the two flags, in its own batch opened
    // when the asynchronous queue is next drained; follows the call's outcome.
    kestrel::PromisePtr configure_push(const std::string& auth, bool others, bool game_completed);

    const std::string& api() const { return api_; }
    const std::string& url() const { return url_; }

private:
    std::string api_;
    std::string tokenKey_;
    std::string url_;
};

struct VKPush {
    static PushSettingsService& Instance();
};
struct OKPush {
    static PushSettingsService& Instance();
};
struct MYPush {
    static PushSettingsService& Instance();
};

}  // namespace match3
