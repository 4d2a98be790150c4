#pragma once
// The page host: the page services that belong to no one portal (reloads with a reason,
// advertisements, loading foreign images through the page, the page's locale, offline caching
// and diagnostics), through the page bridge.

#include <memory>
#include <string>

#include "match3/service/ads/IAds.h"
#include "match3/service/jsapi/JSApi.h"
#include "utils/ByteArray.h"

namespace match3 {

class JSHost : public IAds {
public:
    explicit JSHost(JSApi& api);

    // The host of the running page; null outside a page. The host session installs it.
    static JSHost* Instance();
    static void SetInstance(std::unique_ptr<JSHost> host);

    void reloadPageWithError();
    void reloadPageWithOutOfSync();
    void reloadPageNewVersion();
    void reloadPageWithFirstLoginFailed();
    void reloadWithSoftware();
    void reloadWithBadGPU();
    void log(const std::string& level, const std::string& message);
#if defined(GEMVALE_DEVELOPER)
    // The VK page writes its login parameters to its own console, for a developer tracing a
    // failed first login; release builds have no such call, and nothing comes back here.
    void logVKCredentials();
#endif

    kestrel::PromisePtr showRewardAd(kestrel::ApplicationContext* app) override;
    kestrel::PromisePtr prepareRewardAd() override;
    kestrel::PromisePtr showVideoAd(kestrel::ApplicationContext* app) override;
    kestrel::PromisePtr prepareVideoAd() override;
    bool hasRewardAd() override {
        return true;
    }
    bool hasVideoAd() override {
        return true;
    }

    // Fulfils with the bytes of the page's Base64 answer (a ByteArray value).
    kestrel::PromisePtr proxyLoad(const std::string& url);
    void setLocale(const std::string& locale);
    // The page's locale id; null when the page gives none.
    kestrel::Value getLocale();
    void allowOfflineCache();
    // The page's collected log; empty when the page gives no text.
    std::string get_collected_log();
    kestrel::Value get_extra_info();
    void reportContextState(const std::string& state);

private:
    void reload(const char* reason);
    kestrel::PromisePtr ad(const char* call, const char* kind);

    JSApi& api_;
};

}  // namespace match3
