/*
 * Forwards to the native side through ExtensionBase: calls with a result return the future from
 * invoke_async, while logout uses plain invoke and returns nothing. Request parameters first pass
 * through VKExtension::Pairs, so a change there also affects this context.
 */
#include "ane/ok/OKExtension.h"

#include "ane/vk/VKExtension.h"

namespace kestrel {

OKExtension::OKExtension() : ExtensionBase(ContextType) {}

ANEFuturePtr OKExtension::initialize(const std::string& appId, const std::string& applicationKey) {
    return invoke_async("initialize", {appId, applicationKey});
}

ANEFuturePtr OKExtension::login(const std::string& permissions) {
    return invoke_async("login", {permissions});
}

ANEFuturePtr OKExtension::get_token() {
    return invoke_async("get_token");
}

void OKExtension::logout() {
    invoke("logout");
}

ANEFuturePtr OKExtension::request(const std::string& method, const ANERequestParams& params) {
    return invoke_async("request", {method, VKExtension::Pairs(params)});
}

}  // namespace kestrel
