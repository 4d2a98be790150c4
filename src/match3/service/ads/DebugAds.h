#pragma once
// The developers' advertisement provider (the flag "fake-ads"): every show and prepare
// succeeds with the source "debug" after a wall-clock delay, 3 s, a rewarded prepare 1 s.
// Keeps no state.

#include "match3/service/ads/IAds.h"

namespace match3 {

class DebugAds final : public IAds {
public:
    static constexpr double ShowSeconds = 3;
    static constexpr double PrepareRewardSeconds = 1;
    static constexpr const char* Source = "debug";

    kestrel::PromisePtr showRewardAd(kestrel::ApplicationContext* app) override;
    kestrel::PromisePtr prepareRewardAd() override;
    kestrel::PromisePtr showVideoAd(kestrel::ApplicationContext* app) override;
    kestrel::PromisePtr prepareVideoAd() override;
    bool hasRewardAd() override { return true; }
    bool hasVideoAd() override { return true; }
};

}  // namespace match3
