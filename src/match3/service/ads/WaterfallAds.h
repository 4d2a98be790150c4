#pragma once
// The advertisement provider over an ordered list of others (on Android: AdMob, then Yandex):
// rewarded ads and interstitials each run through their own WaterfallAdState over the same
// list. Its maker "WaterfallAds" keeps a rewarded ad preloaded.

#include <memory>
#include <vector>

#include "match3/service/ProviderFactory.h"
#include "match3/service/ads/IAds.h"
#include "match3/service/ads/WaterfallAdState.h"

namespace match3 {

class WaterfallAds : public IAds {
public:
    explicit WaterfallAds(std::vector<std::shared_ptr<IAds>> sources);

    kestrel::PromisePtr showRewardAd(kestrel::ApplicationContext* app) override;
    kestrel::PromisePtr prepareRewardAd() override;
    kestrel::PromisePtr showVideoAd(kestrel::ApplicationContext* app) override;
    kestrel::PromisePtr prepareVideoAd() override;
    // The rewarded state is READY.
    bool hasRewardAd() override;
    // Any provider has an interstitial, asked in order; the interstitial state is not asked.
    bool hasVideoAd() override;
    void setPreloadRewarded(bool value);

    const std::vector<std::shared_ptr<IAds>>& providers() const { return providers_; }
    const WaterfallAdState& rewardedAdState() const { return *rewarded_; }
    const WaterfallAdState& videoAdState() const { return *video_; }

    // The maker "WaterfallAds": the waterfall over the given providers, keeping a rewarded ad
    // preloaded.
    static ProviderFactory::Made Make(const ProviderFactory::Arguments& arguments);

private:
    const std::vector<std::shared_ptr<IAds>> providers_;
    const std::shared_ptr<WaterfallAdState> rewarded_;
    const std::shared_ptr<WaterfallAdState> video_;
};

}  // namespace match3
