#pragma once
// The "admob" context over the call protocol. Its status events "rewarded_ad_status" and
// "inter_ad_status" carry "<status>:<block id>" (split at the first colon; without one the
// whole level is the status and the block id is empty) and go to the status callback; they
// count as handled also while no callback is set.

#include "ane/IAdMob.h"
#include "ane/utils/ExtensionBase.h"

namespace kestrel {

class AdMobExtension : public ExtensionBase, public IAdMob {
public:
    static constexpr const char* ContextType = "admob";

    AdMobExtension();

    void set_logger(IAdMob::Logger logger) override {
        ExtensionBase::set_logger(std::move(logger));
    }
    void setAdStatusCallback(StatusCallback callback) override;
    ANEFuturePtr initialize() override;
    bool isPrivacyOptionsRequired() override;
    ANEFuturePtr showPrivacyOptions() override;
    ANEFuturePtr rewardedLoad(const std::string& blockID) override;
    ANEFuturePtr rewardedShow(const std::string& blockID) override;
    bool rewardedIsLoaded(const std::string& blockID) override;
    ANEFuturePtr interstitialLoad(const std::string& blockID) override;
    ANEFuturePtr interstitialShow(const std::string& blockID) override;
    bool interstitialIsLoaded(const std::string& blockID) override;

protected:
    bool onSpecialStatus(const std::string& code, const std::string& level) override;

private:
    // The native boolean; another answer raises a TypeError naming the method.
    bool askBoolean(const std::string& method, const Arguments& arguments);

    StatusCallback statusCallback_;
};

}  // namespace kestrel
