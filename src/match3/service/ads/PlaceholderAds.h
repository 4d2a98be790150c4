#pragma once
// The advertisement provider of the applications that have no other: a rewarded "ad" is staged
// by the scripts' global ShowPlaceholderAd, run one wall-clock second after the request in a
// coroutine "ad" of the game's main Lua state; the reward is granted (Success "placeholder")
// once that function has finished, however long it suspends. A Lua error, or no such
// function, gives a failed result and a warning (sender "ad"). No interstitial ads. Keeps no
// state: two shows run two coroutines.

#include <memory>

#include "match3/service/ads/IAds.h"

namespace kestrel {
class LuaState;
}

namespace match3 {

class PlaceholderAds final : public IAds {
public:
    static constexpr double ShowDelaySeconds = 1;
    static constexpr const char* Source = "placeholder";
    static constexpr const char* Function = "ShowPlaceholderAd";

    // The shared instance, made at first use.
    static PlaceholderAds& Instance();

    // Fails (an AdResult, the promise fulfils) without a context or its main Lua state.
    kestrel::PromisePtr showRewardAd(kestrel::ApplicationContext* app) override;
    // Runs ShowPlaceholderAd in a new coroutine "ad" of the main state, whose stack is left as
    // it was; the promise of the AdResult settles when the coroutine ends.
    static kestrel::PromisePtr Stage(kestrel::LuaState& main);
    kestrel::PromisePtr prepareRewardAd() override;
    kestrel::PromisePtr showVideoAd(kestrel::ApplicationContext* app) override;
    kestrel::PromisePtr prepareVideoAd() override;
    bool hasRewardAd() override { return true; }
    bool hasVideoAd() override { return false; }
};

}  // namespace match3
