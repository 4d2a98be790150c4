/*
 * Decides from the host session whether Google sign-in can be offered, and turns the page's popup
 * answer into a profile value. The overload without arguments finds the bridge and passes it to
 * the other, which holds the whole exchange, so a caller with its own JSApi gets the same
 * handling.
 */
#include "match3/service/google/GoogleManager.h"

#include "error/Error.h"
#include "match3/service/HostEmbed.h"
#include "match3/service/HostSession.h"
#include "match3/service/HostTarget.h"
#include "match3/service/jsapi/JSApi.h"
#include "match3/service/weblogin/WebLoginResponse.h"

namespace match3 {

using kestrel::PromisePtr;
using kestrel::Value;

GoogleManager& GoogleManager::Instance() {
    static GoogleManager manager;
    return manager;
}

bool GoogleManager::isAvailable() const {
    const HostSession& host = HostSession::Instance();
    if (host.target != &HostTarget::Web)
        return false;
    // Embedders are compared by address, so a host matches only when it points to one of these
    // very HostEmbed objects.
    for (const HostEmbed* embed : {&HostEmbed::CrazyGames, &HostEmbed::External,
                                   &HostEmbed::GameDistribution, &HostEmbed::Y8})
        if (host.embedder == embed)
            return true;
    return false;
}

PromisePtr GoogleManager::loginViaProxyPopup() {
    JSApi* api = JSApi::Instance();
    if (!api)
        throw kestrel::Error("google sign-in: no page bridge");
    return loginViaProxyPopup(*api);
}

PromisePtr GoogleManager::loginViaProxyPopup(JSApi& api) {
    return api.invokeAsync("google_login")->then([](const Value& answer) {
        std::shared_ptr<WebLoginResponse> response =
            WebLoginResponse::Decode(answer, "google_login");
        // Null fulfils the promise and does not reject it, so callers must test the value before
        // using it as a profile.
        if (response->status != &WebLoginStatus::GoogleProfile)
            return Value(nullptr);
        return response->profileValue();
    });
}

}  // namespace match3
