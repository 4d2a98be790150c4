/*
 * Sends the push switches to the game server for three portals that share one class and differ in
 * API name and in the argument name of their auth material. An address has to be configured before
 * configure_push() is called.
 */
#include "match3/service/push/PushSettings.h"

#include "app/EnvironmentConfig.h"
#include "error/Error.h"
#include "server/ClientAPI.h"
#include "server/ClientAPIBatch.h"

namespace match3 {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Value;

void PushSettingsService::ConfigureAll(const kestrel::EnvironmentConfig& environment) {
    const std::string url = environment.text("PUSH_URL");
    VKPush::Instance().configure(url);
    OKPush::Instance().configure(url);
    MYPush::Instance().configure(url);
}

PromisePtr PushSettingsService::configure_push(const std::string& auth, bool others,
                                               bool game_completed) {
    // Copied because the body runs later and keeps no pointer to the service; a configure() after
    // this point affects only later calls.
    const std::string url = url_;
    const std::string api = api_;
    kestrel::Record args{{tokenKey_, auth}, {"others", others}, {"game_completed", game_completed}};
    return Promise::Create([url, api, args](const std::shared_ptr<kestrel::IPromiseResolver>& r) {
        // Thrown inside the promise body, so the caller gets a rejection and not an exception.
        if (url.empty())
            throw kestrel::Error("the push settings service " + api +
                                 " has no server address (call \"configure_push\")");
        auto batch = kestrel::ClientAPI(url, api).startBatch();
        // Resolving with the call's own promise makes the outer one follow it. The call has to be
        // in the batch before submit().
        r->resolve(Value(batch->call("configure_push", args)));
        batch->submit();
    });
}

PushSettingsService& VKPush::Instance() {
    static PushSettingsService service("VKPush:0.0.1", "vk_auth_token");
    return service;
}

PushSettingsService& OKPush::Instance() {
    static PushSettingsService service("OKPush:0.0.1", "ok_auth_token");
    return service;
}

PushSettingsService& MYPush::Instance() {
    static PushSettingsService service("MYPush:0.0.1", "my_auth_token");
    return service;
}

}  // namespace match3
