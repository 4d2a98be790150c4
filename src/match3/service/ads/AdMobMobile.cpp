/*
 * Serves rewarded and interstitial ads over the native AdMob extension. The constructor decides
 * whether the provider is enabled, by country and by whether the context opens, then builds the ad
 * units, hooks up the status callback and starts the asynchronous initialization. Loads wait for
 * that initialization, while shows refuse until it has succeeded. Status events travel back
 * through onStatus to the unit that owns the block. A disabled provider remains a usable object
 * whose requests are answered with failures.
 */
#include "match3/service/ads/AdMobMobile.h"

#include "ane/ANEExtensionUtils.h"
#include "ane/IAdMob.h"
#include "ane/TessaroANE.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "match3/service/ads/AdResult.h"
#include "match3/service/app/AndroidSupport.h"
#include "promise/Promise.h"

namespace match3 {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;

namespace {

// Returns a reference to the pointer, so the constructor and destructor can assign through it.
AdMobMobile*& Current() {
    static AdMobMobile* current = nullptr;
    return current;
}

// Refusals made with this are resolved promises, so a caller has to look at the AdResult's status
// and not rely on a rejection.
PromisePtr Result(std::shared_ptr<AdResult> result) {
    return Promise::Resolve(Value(std::move(result)));
}

const Value* Find(const Value& record, const char* key) {
    return record.isRecord() ? record.asRecord()->find(key) : nullptr;
}

// A missing list, or one that is not an array, allows nobody. With countries ["DE", 5] the code
// "DE" passes, "de" does not, and the 5 is skipped.
bool Allowed(const Value& config, const std::string& country) {
    const Value* countries = Find(config, "countries");
    if (!countries || !countries->isArray())
        return false;
    for (const Value& c : *countries->asArray())
        if (c.isString() && c.asString() == country)
            return true;
    return false;
}

const AdUnit::Flavor& Flavor() {
    static const AdUnit::Flavor flavor{"admob-", "admob-noad", "admob-ad", true};
    return flavor;
}

// A value that is neither an exception nor a text is described by its type name only.
std::string ReasonOf(const Value& reason) {
    if (const auto* e = reason.errorAs<std::exception>())
        return e->what();
    return reason.isString() ? reason.asString() : reason.typeName();
}

}  // namespace

AdMobMobile* AdMobMobile::Instance() {
    return Current();
}

AdMobMobile::AdMobMobile(const Value& config) : config_(config) {
    AdMobMobile* const previous = Current();
    // Registered before the checks, so a provider disabled by the two early returns is still what
    // Instance gives.
    Current() = this;
    AndroidSupport* support = AndroidSupport::Instance();
    if (!support) {
        kestrel::Log.warning(Sender, "No Android support to tell the country: disabled");
        return;
    }
    const std::string country = support->getCountryCode();
    kestrel::Log.trace(Sender, "Country code: $(code)", Record{{"code", country}});
    if (!Allowed(config_, country)) {
        kestrel::Log.trace(Sender, "Disabled for the user");
        return;
    }
    // A context that does not open leaves no instance behind.
    try {
        connection_ = kestrel::TessaroANE::Instance().getAdMob();
        if (!connection_)
            throw kestrel::Error("the admob context is not on this platform");
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the earlier
        // instance must be put back here; otherwise Instance would return a dangling pointer.
        Current() = previous;
        throw;
    }
    enabled_ = true;
    // The unit calls capture this shared pointer instead of the provider, so they hold the context
    // themselves and do not depend on the provider's lifetime.
    std::shared_ptr<kestrel::IAdMob> admob = connection_;
    units_.emplace(config_, Sender, Flavor(), [admob](const std::string& kind) {
        AdUnit::Calls calls;
        // Any kind other than "rewarded" gets the interstitial calls.
        if (kind == "rewarded") {
            calls.load = [admob](const std::string& id) { return admob->rewardedLoad(id); };
            calls.isLoaded = [admob](const std::string& id) { return admob->rewardedIsLoaded(id); };
            calls.show = [admob](const std::string& id) { return admob->rewardedShow(id); };
        } else {
            calls.load = [admob](const std::string& id) { return admob->interstitialLoad(id); };
            calls.isLoaded = [admob](const std::string& id) {
                return admob->interstitialIsLoaded(id);
            };
            calls.show = [admob](const std::string& id) { return admob->interstitialShow(id); };
        }
        return calls;
    });
    connection_->set_logger([](const std::string& line) {
        kestrel::Log.trace(Sender, "$(text)", Record{{"text", "AdMob ANE: " + line}});
    });
    // The callbacks capture a raw this and may run after the provider is gone. They test this weak
    // pointer first, and it stops locking once the destructor resets alive_.
    std::weak_ptr<bool> alive = alive_;
    connection_->setAdStatusCallback([this, alive](const std::string& adType,
                                                   const std::string& blockID,
                                                   const std::string& status) {
        if (alive.lock())
            onStatus(adType, blockID, status);
    });
    kestrel::Log.trace(Sender, "Initialization requested");
    PromisePtr initialized;
    // An exception thrown directly by initialize becomes a rejected promise, so both kinds of
    // failure reach the one handler below.
    try {
        initialized = kestrel::ANEExtensionUtils::Promisify(connection_->initialize());
    } catch (...) {
        initialized = Promise::Reject(Value(std::current_exception()));
    }
    // Both handlers return a plain value, so initPromise_ is fulfilled even when initialization
    // failed. Waiting loads then still run, but adsInitialized_ stays unset and shows keep
    // refusing.
    initPromise_ = initialized->then(
        [this, alive](const Value&) {
            if (alive.lock()) {
                adsInitialized_ = true;
                kestrel::Log.trace(Sender, "Ads initialized successfully");
            }
            return Value();
        },
        [alive](const Value& reason) {
            if (alive.lock())
                kestrel::Log.warning(Sender, "Ads initialization failed: $(err)",
                                     Record{{"err", ReasonOf(reason)}});
            return Value();
        });
}

AdMobMobile::~AdMobMobile() {
    // The context outlives the provider and may already serve the next one (a new start-up
    // makes it before this one goes): its callback is left, and finds this one gone.
    alive_.reset();
    // A newer provider may have registered itself already; its entry must not be cleared.
    if (Current() == this)
        Current() = nullptr;
}

// An exception gives an empty Made, which makes MakeAds fall back to the placeholder. A provider
// disabled by country throws nothing, so it is returned as a normal provider and the placeholder
// is not used.
ProviderFactory::Made AdMobMobile::Make(const ProviderFactory::Arguments& arguments) {
    try {
        auto admob = std::make_shared<AdMobMobile>(arguments.settings);
        admob->setRewardedUnit("main");
        return ProviderFactory::Made{nullptr, admob, nullptr};
    } catch (...) {
        kestrel::Log.warning(ProviderFactory::Sender, "AdMobMobile: $(reason)",
                             Record{{"reason", kestrel::CurrentErrorText()}});
        return ProviderFactory::Made{};
    }
}

void AdMobMobile::setRewardedUnit(const std::string& unitName) {
    // units_ is filled only on the enabled path, so this test must come before it is dereferenced.
    if (!enabled_)
        return;
    adRewarded_ = units_->rewarded(unitName);
}

void AdMobMobile::setInterstitialUnit(const std::string& unitName) {
    if (!enabled_)
        return;
    adInterstitial_ = units_->interstitial(unitName);
}

// Call only when enabled_, since initPromise_ is not created otherwise. Once the ads are
// initialized fn runs at once, within the call.
PromisePtr AdMobMobile::afterInit(std::function<PromisePtr()> fn) {
    if (adsInitialized_)
        return fn();
    return initPromise_->then([fn](const Value&) { return Value(fn()); });
}

PromisePtr AdMobMobile::prepareRewardAd() {
    if (!enabled_)
        return Result(AdResult::Failed(Value("admob not enabled")));
    if (!adRewarded_) {
        kestrel::Log.trace(Sender, "No rewarded block set");
        return Result(AdResult::Failed(Value("no rewarded block set")));
    }
    // The copy fixes the unit for this request: a setRewardedUnit call during the wait does not
    // change what is loaded, and the unit stays alive.
    std::shared_ptr<AdUnit> unit = adRewarded_;
    return afterInit([unit] { return unit->load(); })
        ->then(
            [](const Value& result) {
                const std::shared_ptr<AdResult> ad = result.objectAs<AdResult>();
                if (ad && ad->getStatus() == AdResult::StatusSuccess)
                    kestrel::Log.trace(Sender, "Reward ad loaded successfully");
                else
                    kestrel::Log.trace(Sender, "Reward ad failed to load: $(err)",
                                       Record{{"err", ad ? ad->getError() : Value()}});
                // The handlers only log; the result passes on unchanged.
                return result;
            },
            [](const Value& reason) {
                kestrel::Log.trace(Sender, "Reward ad failed to load: $(err)",
                                   Record{{"err", ReasonOf(reason)}});
                // Rejects again with the same reason, because returning the bare reason would turn
                // the failure into a success.
                return Value(Promise::Reject(reason));
            });
}

PromisePtr AdMobMobile::prepareVideoAd() {
    if (!enabled_)
        return Result(AdResult::Failed(Value("admob not enabled")));
    if (!adInterstitial_)
        return Result(AdResult::Failed(Value("no interstitial block set")));
    std::shared_ptr<AdUnit> unit = adInterstitial_;
    return afterInit([unit] { return unit->load(); });
}

PromisePtr AdMobMobile::showRewardAd(kestrel::ApplicationContext*) {
    if (!enabled_)
        return Result(AdResult::Failed(Value("admob not enabled")));
    // Does not wait as prepareRewardAd does. The order of the tests picks the message: with
    // neither initialization nor a unit, the answer is "not initialized".
    if (!adsInitialized_)
        return Result(AdResult::Failed(Value("not initialized")));
    if (!adRewarded_)
        return Result(AdResult::Failed(Value("no rewarded block set")));
    return adRewarded_->show();
}

PromisePtr AdMobMobile::showVideoAd(kestrel::ApplicationContext*) {
    if (!enabled_)
        return Result(AdResult::Failed(Value("admob not enabled")));
    if (!adsInitialized_)
        return Result(AdResult::Failed(Value("not initialized")));
    if (!adInterstitial_)
        return Result(AdResult::Failed(Value("no interstitial block set")));
    return adInterstitial_->show();
}

bool AdMobMobile::hasRewardAd() {
    // Evaluated left to right, so a missing unit is not dereferenced.
    return enabled_ && adsInitialized_ && adRewarded_ && adRewarded_->is_loaded();
}

bool AdMobMobile::hasVideoAd() {
    return enabled_ && adsInitialized_ && adInterstitial_ && adInterstitial_->is_loaded();
}

bool AdMobMobile::hasPrivacyOptions() {
    // connection_ is set only on the way to enabled_, so the flag guards the call.
    return enabled_ && connection_->isPrivacyOptionsRequired();
}

// Unlike the ad requests, a disabled provider answers here with a rejection. adsInitialized_ is
// not tested, so the options can be shown while initialization is still running.
PromisePtr AdMobMobile::showPrivacyOptions() {
    if (!enabled_)
        return Promise::Reject(Value("not initialized"));
    try {
        return kestrel::ANEExtensionUtils::Promisify(connection_->showPrivacyOptions());
    } catch (...) {
        return Promise::Reject(Value(std::current_exception()));
    }
}

void AdMobMobile::onStatus(const std::string& adType, const std::string& blockID,
                           const std::string& status) {
    // A status for an unknown block reaches no unit, but a "clicked" one still goes to the
    // listener, after any unit has been told.
    if (std::shared_ptr<AdUnit> unit = units_->byBlockID(blockID))
        unit->reportStatus(status);
    if (status == "clicked" && clickListener_)
        clickListener_(adType);
}

}  // namespace match3
