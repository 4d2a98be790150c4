#pragma once
// The "ironsrc" context of the maker's native extension (the ironSource ad network, Android
// only). Nothing in the game starts it. Its events come by their type text with the event
// object as data (ane/ironsrc/event/).

#include <functional>
#include <string>

#include "data/Value.h"

namespace kestrel {

class IIronsrc {
public:
    using Logger = std::function<void(const std::string& message)>;
    using EventListener = std::function<void(const std::string& type, const Value& event)>;

    virtual ~IIronsrc() = default;
    // appID: the ironSource application key; onInit runs once the native side is ready.
    virtual void initialize(Logger logger, const std::string& appID,
                            std::function<void()> onInit) = 0;
    virtual void verifyIntegration() = 0;
    // The advertising id; empty when the answer is no text.
    virtual std::string getGAID() = 0;
    // The native booleans; an answer of another kind is false.
    virtual bool isRewardVideoCapped() = 0;
    virtual bool isRewardVideoAvailable() = 0;
    virtual void showRewardVideo() = 0;
    virtual void loadInterstitial() = 0;
    virtual bool isInterstitialAvailable() = 0;
    virtual bool isInterstitialCapped() = 0;
    virtual void showInterstitial() = 0;
    // Every event of the context from now on.
    virtual void setEventListener(EventListener listener) = 0;
};

}  // namespace kestrel
