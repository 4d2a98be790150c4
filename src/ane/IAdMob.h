#pragma once
// The "admob" context of the native extension: the AdMob SDK's initialisation, its privacy
// options form, and the load, show and is-loaded calls of rewarded and interstitial blocks.
// Loads and shows answer a JSON boolean later: a load true when an ad is loaded, a show true
// when it was watched to the end, false when it was closed early.

#include <functional>
#include <string>

#include "ane/ANEFuture.h"

namespace kestrel {

class IAdMob {
public:
    using Logger = std::function<void(const std::string&)>;
    // (ad type "rewarded" or "inter", block id, status such as "clicked").
    using StatusCallback = std::function<void(const std::string& adType, const std::string& blockID,
                                              const std::string& status)>;

    virtual ~IAdMob() = default;
    virtual void set_logger(Logger logger) = 0;
    virtual void setAdStatusCallback(StatusCallback callback) = 0;
    virtual ANEFuturePtr initialize() = 0;
    virtual bool isPrivacyOptionsRequired() = 0;
    virtual ANEFuturePtr showPrivacyOptions() = 0;
    virtual ANEFuturePtr rewardedLoad(const std::string& blockID) = 0;
    virtual ANEFuturePtr rewardedShow(const std::string& blockID) = 0;
    virtual bool rewardedIsLoaded(const std::string& blockID) = 0;
    virtual ANEFuturePtr interstitialLoad(const std::string& blockID) = 0;
    virtual ANEFuturePtr interstitialShow(const std::string& blockID) = 0;
    virtual bool interstitialIsLoaded(const std::string& blockID) = 0;
};

}  // namespace kestrel
