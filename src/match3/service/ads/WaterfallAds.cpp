/*
 * Presents a list of providers as a single one by passing each rewarded or interstitial request to
 * the state that runs that kind. The two states are independent, so a rewarded show does not block
 * an interstitial one.
 */
#include "match3/service/ads/WaterfallAds.h"

namespace match3 {

// providers_ is declared first and so is filled before the states are built from it. They are made
// with make_shared because their callbacks take shared pointers to themselves.
WaterfallAds::WaterfallAds(std::vector<std::shared_ptr<IAds>> sources)
    : providers_(std::move(sources)),
      rewarded_(std::make_shared<WaterfallAdState>(
          providers_, [](IAds& ads) { return ads.prepareRewardAd(); },
          [](IAds& ads, kestrel::ApplicationContext* app) { return ads.showRewardAd(app); })),
      video_(std::make_shared<WaterfallAdState>(
          providers_, [](IAds& ads) { return ads.prepareVideoAd(); },
          [](IAds& ads, kestrel::ApplicationContext* app) { return ads.showVideoAd(app); })) {}

kestrel::PromisePtr WaterfallAds::showRewardAd(kestrel::ApplicationContext* app) {
    return rewarded_->showAd(app);
}

kestrel::PromisePtr WaterfallAds::prepareRewardAd() {
    return rewarded_->prepareAd();
}

kestrel::PromisePtr WaterfallAds::showVideoAd(kestrel::ApplicationContext* app) {
    return video_->showAd(app);
}

kestrel::PromisePtr WaterfallAds::prepareVideoAd() {
    return video_->prepareAd();
}

bool WaterfallAds::hasRewardAd() {
    return rewarded_->hasAd();
}

// An interstitial loaded by a provider itself counts here even if no run of the interstitial state
// has found it yet.
bool WaterfallAds::hasVideoAd() {
    for (const std::shared_ptr<IAds>& provider : providers_)
        if (provider->hasVideoAd())
            return true;
    return false;
}

void WaterfallAds::setPreloadRewarded(bool value) {
    rewarded_->setKeepLoaded(value);
}

ProviderFactory::Made WaterfallAds::Make(const ProviderFactory::Arguments& arguments) {
    auto waterfall = std::make_shared<WaterfallAds>(arguments.providers);
    // The first rewarded run starts here, before the waterfall is handed to the caller.
    waterfall->setPreloadRewarded(true);
    return ProviderFactory::Made{nullptr, waterfall, nullptr};
}

}  // namespace match3
