#pragma once
// The "yandex" context of the native extension: the Yandex mobile ads SDK (its initialisation,
// the load, show and is-loaded calls of rewarded and interstitial blocks, the debug panel) and
// AppMetrica (its initialisation, events and the user's properties). Loads and shows answer a
// JSON boolean later, as the "admob" context's do. The AppMetrica calls take the JSON text of
// their properties, written by the caller when it copied them.

#include <functional>
#include <optional>
#include <string>

#include "ane/ANEFuture.h"

namespace kestrel {

class IYandex {
public:
    using Logger = std::function<void(const std::string&)>;
    // (ad type "rewarded" or "inter", block id, status such as "clicked").
    using StatusCallback = std::function<void(const std::string& adType, const std::string& blockID,
                                              const std::string& status)>;

    virtual ~IYandex() = default;
    virtual void set_logger(Logger logger) = 0;
    virtual void set_ad_status_callback(StatusCallback callback) = 0;
    virtual ANEFuturePtr initialize_metrica(const std::string& metricaID) = 0;
    virtual ANEFuturePtr initialize_ads() = 0;
    virtual ANEFuturePtr rewarded_load(const std::string& blockID) = 0;
    virtual ANEFuturePtr rewarded_show(const std::string& blockID) = 0;
    virtual bool rewarded_is_loaded(const std::string& blockID) = 0;
    virtual ANEFuturePtr interstitial_load(const std::string& blockID) = 0;
    virtual ANEFuturePtr interstitial_show(const std::string& blockID) = 0;
    virtual bool interstitial_is_loaded(const std::string& blockID) = 0;
    virtual void send_event(const std::string& event, const std::string& paramsJson) = 0;
    // No user id: the native side gets null.
    virtual void reset_user(const std::optional<std::string>& uid,
                            const std::string& paramsJson) = 0;
    // The native side gets the JSON text of an object holding the one key.
    virtual void update_user(const std::string& key, const std::string& valueJson) = 0;
    virtual void open_debug() = 0;
};

}  // namespace kestrel
