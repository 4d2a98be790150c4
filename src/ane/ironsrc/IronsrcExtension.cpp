/*
 * Bridges the native ad context both ways: the public methods forward to named native calls, and
 * onStatus translates status codes and their levels into event objects for the one listener. Level
 * texts are looked up in two tables, one per ad kind, which give the event's type text. The
 * listener and the init callback are optional, so both are tested before use.
 */
#include "ane/ironsrc/IronsrcExtension.h"

#include "ane/ironsrc/event/AdEvents.h"

namespace kestrel {

namespace {

// One row maps a native level text to an event type text. Both pointers refer to string literals,
// so a row owns nothing.
struct IronsrcLevel {
    const char* level;
    const char* type;
};

// The rewarded event levels; "rewarded" makes the reward event.
constexpr IronsrcLevel RewardedLevels[] = {
    {"ad_opened", AdRewardedEvent::OPENED},   {"ad_closed", AdRewardedEvent::CLOSED},
    {"ad_started", AdRewardedEvent::STARTED}, {"ad_ended", AdRewardedEvent::ENDED},
    {"clicked", AdRewardedEvent::CLICKED},
};

constexpr IronsrcLevel InterstitialLevels[] = {
    {"ready", AdInterstitailEvent::READY},     {"opened", AdInterstitailEvent::OPENED},
    {"closed", AdInterstitailEvent::CLOSED},   {"show_success", AdInterstitailEvent::SHOW_SUCCESS},
    {"clicked", AdInterstitailEvent::CLICKED},
};

// Linear search of the half-open range. "ad_closed" in RewardedLevels gives "adRewardedClosed"; a
// level without a row gives null, which callers must test before making an event.
const char* IronsrcTypeOf(const IronsrcLevel* begin, const IronsrcLevel* end,
                          const std::string& level) {
    for (const IronsrcLevel* l = begin; l != end; ++l)
        if (level == l->level)
            return l->type;
    return nullptr;
}

}  // namespace

// The relay's lambda uses context_, which is declared before lifecycle_ and therefore built first
// and destroyed last; keep that member order. Both lambdas capture this, so the object must stay
// at its address.
IronsrcExtension::IronsrcExtension()
    : context_(ContextType, [this](const std::string& code,
                                   const std::string& level) { return onStatus(code, level); }),
      lifecycle_([this](const char* phase) { context_.call("lifecycle", {phase}); }) {}

void IronsrcExtension::initialize(Logger logger, const std::string& appID,
                                  std::function<void()> onInit) {
    context_.setLogger(std::move(logger));
    // Stored before the native call, so an "init" status raised during that call already finds it.
    initCallback_ = std::move(onInit);
    context_.call("initialize", {appID});
}

void IronsrcExtension::verifyIntegration() {
    context_.call("verify");
}

std::string IronsrcExtension::getGAID() {
    const platform::NativeValue answer = context_.call("get_gaid");
    // An answer of another kind becomes an empty text, so callers should treat empty as "no id".
    return answer.kind == platform::NativeValue::Kind::Text ? answer.text : std::string();
}

bool IronsrcExtension::askBoolean(const char* method) {
    const platform::NativeValue answer = context_.call(method);
    // An answer that is not a boolean counts as false, so a caller cannot tell it from a real
    // "no".
    return answer.kind == platform::NativeValue::Kind::Boolean && answer.boolean;
}

bool IronsrcExtension::isRewardVideoCapped() {
    return askBoolean("is_rewarded_video_capped");
}

bool IronsrcExtension::isRewardVideoAvailable() {
    return askBoolean("is_rewarded_video_available");
}

void IronsrcExtension::showRewardVideo() {
    context_.call("show_rewarded_video");
}

void IronsrcExtension::loadInterstitial() {
    context_.call("load_interstitial");
}

bool IronsrcExtension::isInterstitialAvailable() {
    return askBoolean("is_interstitial_ready");
}

bool IronsrcExtension::isInterstitialCapped() {
    return askBoolean("is_interstitial_capped");
}

void IronsrcExtension::showInterstitial() {
    context_.call("show_interstitial");
}

void IronsrcExtension::setEventListener(EventListener listener) {
    listener_ = std::move(listener);
}

// The event's own type is the key given to the listener, and the same object travels as the data,
// so the two cannot disagree.
void IronsrcExtension::dispatch(const std::shared_ptr<AdEvent>& event) {
    if (listener_)
        listener_(event->type, Value(event));
}

bool IronsrcExtension::onStatus(const std::string& code, const std::string& level) {
    if (code == "init") {
        context_.log("initialized");
        if (initCallback_)
            initCallback_();
    } else if (code == "rewarded_avail") {
        // The comparison is exact: "true" means available, and any other text, even "TRUE" or an
        // empty one, means not available.
        dispatch(std::make_shared<AdRewardedEvent>(
            level == "true" ? AdRewardedEvent::AVAILABLE : AdRewardedEvent::NOT_AVAILABLE));
    } else if (code == "rewarded_error") {
        context_.log("rewarded_error: " + level);
        dispatch(std::make_shared<AdRewardedErrorEvent>(level));
    } else if (code == "rewarded_event") {
        // Tested ahead of the table because the reward has its own class and no row there.
        if (level == "rewarded")
            dispatch(std::make_shared<AdRewardedRewardEvent>());
        else if (const char* type =
                     IronsrcTypeOf(std::begin(RewardedLevels), std::end(RewardedLevels), level))
            dispatch(std::make_shared<AdRewardedEvent>(type));
        context_.log("rewarded_event: " + level);
    } else if (code == "interstitial_show_failed" || code == "interstitial_load_failed") {
        // Both failures carry the error in the level and differ only in type, which the code
        // selects.
        context_.log(code + ": " + level);
        dispatch(std::make_shared<AdInterstitialErrorEvent>(
            code == "interstitial_show_failed" ? AdInterstitialErrorEvent::FAILED_TO_SHOW
                                               : AdInterstitialErrorEvent::FAILED_TO_LOAD,
            level));
    } else if (code == "interstitial_event") {
        if (const char* type =
                IronsrcTypeOf(std::begin(InterstitialLevels), std::end(InterstitialLevels), level))
            dispatch(std::make_shared<AdInterstitailEvent>(type));
        context_.log("interstitial_event: " + level);
    } else {
        return false;
    }
    return true;
}

}  // namespace kestrel
