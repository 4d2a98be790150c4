/*
 * A class tree in which the class says what extra data an event has and the type text says what
 * happened. Where one class serves several types, the creator passes one of its constants, as
 * IronsrcExtension does after its table lookup; classes with a single outcome fix the type in
 * their constructor. The data members are const, so a listener can read an event but not alter it.
 */
#pragma once
// The events of the ironSource context, each identified by its type text.

#include <string>

#include "data/Value.h"

namespace kestrel {

// Dispatching needs only this base: it reads type and passes the object on, so a new event class
// requires no change there.
class AdEvent : public Object {
public:
    explicit AdEvent(std::string eventType) : type(std::move(eventType)) {}
    const std::string type;
    std::string className() const override { return "kestrel::AdEvent"; }
};

// Adds no data. The inherited constructor takes any text and does not check that it is one of
// these constants.
class AdInterstitailEvent : public AdEvent {
public:
    static constexpr const char* CLOSED = "adInterstitialClosed";
    static constexpr const char* OPENED = "adInterstitialOpened";
    static constexpr const char* READY = "adInterstitialReady";
    static constexpr const char* SHOW_SUCCESS = "adInterstitialShowSuccess";
    static constexpr const char* CLICKED = "adInterstitialClicked";
    using AdEvent::AdEvent;
    std::string className() const override { return "kestrel::AdInterstitailEvent"; }
};

// A cast to this class also succeeds for AdRewardedErrorEvent and AdRewardedRewardEvent, so
// compare type to find out which event it is.
class AdRewardedEvent : public AdEvent {
public:
    static constexpr const char* CLOSED = "adRewardedClosed";
    static constexpr const char* OPENED = "adRewardedOpened";
    static constexpr const char* STARTED = "adRewardedStarted";
    static constexpr const char* ENDED = "adRewardedEnded";
    static constexpr const char* CLICKED = "adRewardedClicked";
    static constexpr const char* AVAILABLE = "adRewardedAvailable";
    static constexpr const char* NOT_AVAILABLE = "adRewardedNotAvailable";
    using AdEvent::AdEvent;
    std::string className() const override { return "kestrel::AdRewardedEvent"; }
};

// The SDK's error code comes with it.
class AdInterstitialErrorEvent : public AdRewardedEvent {
public:
    static constexpr const char* FAILED_TO_LOAD = "adInterstitialFailedToLoad";
    static constexpr const char* FAILED_TO_SHOW = "adInterstitialFailedToShow";
    AdInterstitialErrorEvent(std::string eventType, std::string errorCode)
        : AdRewardedEvent(std::move(eventType)), code(std::move(errorCode)) {}
    const std::string code;
    std::string className() const override { return "kestrel::AdInterstitialErrorEvent"; }
};

class AdRewardedErrorEvent : public AdRewardedEvent {
public:
    static constexpr const char* FAILED_TO_LOAD = "adRewardedFailedToLoad";
    explicit AdRewardedErrorEvent(std::string errorCode)
        : AdRewardedEvent(FAILED_TO_LOAD), code(std::move(errorCode)) {}
    // The status level as it arrived, kept as text and not parsed into a number.
    const std::string code;
    std::string className() const override { return "kestrel::AdRewardedErrorEvent"; }
};

class AdRewardedRewardEvent : public AdRewardedEvent {
public:
    static constexpr const char* REWARDED = "adRewardedReward";
    // Takes no arguments: the event reports that a reward is due but holds no amount or item.
    AdRewardedRewardEvent() : AdRewardedEvent(REWARDED) {}
    std::string className() const override { return "kestrel::AdRewardedRewardEvent"; }
};

}  // namespace kestrel
