/*
 * Answers every ad request with a success once a wall-clock delay has passed, without showing
 * anything.
 */
#include "match3/service/ads/DebugAds.h"

#include "match3/service/ads/AdResult.h"
#include "promise/Promise.h"

namespace match3 {

namespace {

// The result is built when the delay ends, so each request gets an AdResult of its own.
kestrel::PromisePtr SucceedAfter(double seconds) {
    return kestrel::Promise::WallClockDelay(seconds)->then([](const kestrel::Value&) {
        return kestrel::Value(AdResult::Success(kestrel::Value(DebugAds::Source)));
    });
}

}  // namespace

kestrel::PromisePtr DebugAds::showRewardAd(kestrel::ApplicationContext*) {
    return SucceedAfter(ShowSeconds);
}

kestrel::PromisePtr DebugAds::prepareRewardAd() {
    return SucceedAfter(PrepareRewardSeconds);
}

kestrel::PromisePtr DebugAds::showVideoAd(kestrel::ApplicationContext*) {
    return SucceedAfter(ShowSeconds);
}

// Uses the length of a show, so an interstitial prepare takes 3 seconds against 1 for a rewarded
// one.
kestrel::PromisePtr DebugAds::prepareVideoAd() {
    return SucceedAfter(ShowSeconds);
}

}  // namespace match3
