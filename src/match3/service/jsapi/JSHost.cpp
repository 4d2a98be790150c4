/*
 * Turns each page service into one named call through the JSApi bridge, which puts "jsapi_" before
 * the name. Reloads, logging and settings drop the page's answer, the getters read it at once, and
 * ads and image loading return promises. The four ad methods share one helper that turns a bridge
 * error into a failed ad, while in the other methods such an error goes up to the caller. The host
 * holds the bridge by reference, so the JSApi must outlive it.
 */
#include "match3/service/jsapi/JSHost.h"

#include "data/Base64.h"
#include "error/Error.h"
#include "log/DebugFormat.h"
#include "match3/service/ads/AdResult.h"

namespace match3 {

using kestrel::Value;

namespace {

std::unique_ptr<JSHost>& Installed() {
    static std::unique_ptr<JSHost> host;
    return host;
}

}  // namespace

JSHost::JSHost(JSApi& api) : api_(api) {}

JSHost* JSHost::Instance() {
    return Installed().get();
}

// Destroys the host installed before, so a pointer kept from Instance() is no longer valid; a null
// host uninstalls.
void JSHost::SetInstance(std::unique_ptr<JSHost> host) {
    Installed() = std::move(host);
}

void JSHost::reload(const char* reason) {
    api_.invoke("reload", {reason});
}

void JSHost::reloadPageWithError() {
    reload("error");
}
void JSHost::reloadPageWithOutOfSync() {
    reload("out_of_sync");
}
void JSHost::reloadPageNewVersion() {
    reload("new_version");
}
void JSHost::reloadPageWithFirstLoginFailed() {
    reload("first_login_failed");
}
void JSHost::reloadWithSoftware() {
    reload("gpu_software");
}
void JSHost::reloadWithBadGPU() {
    reload("gpu_error");
}

#if defined(GEMVALE_DEVELOPER)
void JSHost::logVKCredentials() {
    api_.invoke("vk_log_credentials");
}
#endif

void JSHost::log(const std::string& level, const std::string& message) {
    api_.invoke("log", {level, message});
}

kestrel::PromisePtr JSHost::ad(const char* call, const char* kind) {
    kestrel::PromisePtr answer;
    // The try covers the start of the call, where invokeAsync can throw before there is a promise;
    // a later rejection arrives through the promise itself. Both then pass through FromAsync.
    try {
        answer = api_.invokeAsync(call, {kind});
    } catch (const std::exception& e) {
        // A failing bridge is a failed ad, like a rejection.
        answer = kestrel::Promise::Reject(Value(std::string(e.what())));
    }
    return AdResult::FromAsync(answer);
}

kestrel::PromisePtr JSHost::showRewardAd(kestrel::ApplicationContext*) {
    return ad("show_ad", "rewarded");
}
kestrel::PromisePtr JSHost::prepareRewardAd() {
    return ad("prepare_ad", "rewarded");
}
kestrel::PromisePtr JSHost::showVideoAd(kestrel::ApplicationContext*) {
    return ad("show_ad", "interstitial");
}
kestrel::PromisePtr JSHost::prepareVideoAd() {
    return ad("prepare_ad", "interstitial");
}

kestrel::PromisePtr JSHost::proxyLoad(const std::string& url) {
    // url is captured by value because the answer may come after the caller's string is gone.
    return api_.invokeAsync("proxy_load", {url})->then([url](const Value& v) -> Value {
        if (!v.isString())
            throw kestrel::Error("proxy_load of " + url + " answered " +
                                 kestrel::DebugFormat::Format(v) + ", not Base64 text");
        return Value(std::make_shared<kestrel::ByteArray>(kestrel::Base64::decode(v.asString())));
    });
}

void JSHost::setLocale(const std::string& locale) {
    api_.invoke("set_locale", {locale});
}

Value JSHost::getLocale() {
    const Value v = api_.invoke("get_locale");
    // An answer of another type, such as a number, also becomes null, so callers have two cases to
    // handle.
    return v.isString() ? v : Value(nullptr);
}

void JSHost::allowOfflineCache() {
    api_.invoke("allow_offline_cache");
}

std::string JSHost::get_collected_log() {
    const Value v = api_.invoke("get_collected_log");
    return v.isString() ? v.asString() : std::string();
}

Value JSHost::get_extra_info() {
    return api_.invoke("get_extra_info");
}

void JSHost::reportContextState(const std::string& state) {
    api_.invoke("report_context_state", {state});
}

}  // namespace match3
