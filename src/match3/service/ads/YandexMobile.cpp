/*
 * Connects the native Yandex context to the game as both an ad provider and an analytics sender.
 * Construction installs the native callbacks and starts two separate initialisations, one for
 * Metrica and one for ads, and the failure of either leaves the other working. Analytics calls are
 * held in a queue until Metrica answers; ad prepares wait for the ads promise, while shows refuse
 * until it has succeeded. Ad statuses come back through one callback, which informs the ad unit
 * and the click listener and feeds the analytics. Callbacks that use the object first check a
 * shared token that its destructor drops.
 */
#include "match3/service/ads/YandexMobile.h"

#include "ane/ANEExtensionUtils.h"
#include "ane/IYandex.h"
#include "ane/TessaroANE.h"
#include "data/JsonText.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "match3/service/ads/AdResult.h"
#include "promise/Promise.h"
#include "utils/ObjectUtil.h"

namespace match3 {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;

namespace {

// Returned by reference so that the constructor and the destructor can write it. The pointer does
// not own the instance.
YandexMobile*& CurrentYandex() {
    static YandexMobile* current = nullptr;
    return current;
}

PromisePtr YandexResult(std::shared_ptr<AdResult> result) {
    return Promise::Resolve(Value(std::move(result)));
}

const AdUnit::Flavor& YandexFlavor() {
    static const AdUnit::Flavor flavor{"yandex-", "yandex-noad", "yandex-ad", false};
    return flavor;
}

// Takes the message of an exception, then a plain string as it is, and for anything else falls
// back to the name of the value's type, so the log line has some text in each case.
std::string YandexReason(const Value& reason) {
    if (const auto* e = reason.errorAs<std::exception>())
        return e->what();
    return reason.isString() ? reason.asString() : reason.typeName();
}

// The native call's future as a promise; a call that raises is a rejection with its error.
PromisePtr YandexCall(const std::function<kestrel::ANEFuturePtr()>& fn) {
    try {
        return kestrel::ANEExtensionUtils::Promisify(fn());
    } catch (...) {
        return Promise::Reject(Value(std::current_exception()));
    }
}

}  // namespace

YandexMobile* YandexMobile::Instance() {
    return CurrentYandex();
}

// Both strings must match exactly. A pair without a row, such as "rewarded" with "impression",
// gives null, and onStatus then sends no event. The result points to a literal, so the caller has
// nothing to free.
const char* YandexMobile::StatusEvent(const std::string& adType, const std::string& status) {
    struct Row {
        const char* adType;
        const char* status;
        const char* event;
    };
    static const Row rows[] = {
        {"rewarded", "shown", "Ad.Rewarded.Shown"},
        {"rewarded", "rewarded", "Ad.Rewarded.RewardGiven"},
        {"rewarded", "leftapp", "Ad.Rewarded.LeftApp"},
        {"rewarded", "clicked", "Ad.Rewarded.Clicked"},
        {"rewarded", "returned", "Ad.Rewarded.Returned"},
        {"inter", "shown", "Ad.Interstitial.Shown"},
        {"inter", "impression", "Ad.Interstitial.Impression"},
        {"inter", "leftapp", "Ad.Interstitial.LeftApp"},
        {"inter", "clicked", "Ad.Interstitial.Clicked"},
        {"inter", "returned", "Ad.Interstitial.Returned"},
    };
    for (const Row& row : rows)
        if (adType == row.adType && status == row.status)
            return row.event;
    return nullptr;
}

YandexMobile::YandexMobile(const Value& config) : config_(config) {
    connection_ = kestrel::TessaroANE::Instance().getYandex();
    // Checked before anything is registered, since every later step uses the context; Make turns
    // the error into an empty result.
    if (!connection_)
        throw kestrel::Error("the yandex context is not on this platform");
    std::shared_ptr<kestrel::IYandex> yandex = connection_;
    // The calls capture the context and not the provider, so a unit that outlives this object
    // still has a live context to call. Every kind other than "rewarded" gets the interstitial
    // calls.
    units_.emplace(config_, Sender, YandexFlavor(), [yandex](const std::string& kind) {
        AdUnit::Calls calls;
        if (kind == "rewarded") {
            calls.load = [yandex](const std::string& id) { return yandex->rewarded_load(id); };
            calls.isLoaded = [yandex](const std::string& id) {
                return yandex->rewarded_is_loaded(id);
            };
            calls.show = [yandex](const std::string& id) { return yandex->rewarded_show(id); };
        } else {
            calls.load = [yandex](const std::string& id) { return yandex->interstitial_load(id); };
            calls.isLoaded = [yandex](const std::string& id) {
                return yandex->interstitial_is_loaded(id);
            };
            calls.show = [yandex](const std::string& id) { return yandex->interstitial_show(id); };
        }
        return calls;
    });
    // Captures nothing of this object, so it may stay installed in the context after the provider
    // is gone.
    connection_->set_logger([](const std::string& line) {
        kestrel::Log.trace(Sender, "$(text)", Record{{"text", "Yandex ANE: " + line}});
    });
    // The callback holds only a weak reference: a strong one would keep the token alive and the
    // check could not tell that the provider had been destroyed.
    std::weak_ptr<bool> alive = alive_;
    connection_->set_ad_status_callback([this, alive](const std::string& adType,
                                                      const std::string& blockID,
                                                      const std::string& status) {
        if (alive.lock())
            onStatus(adType, blockID, status);
    });
    startMetrica();
    startAds();
    // Last: a constructor that raised leaves no instance behind.
    CurrentYandex() = this;
}

YandexMobile::~YandexMobile() {
    // The context outlives the provider and may already serve the next one: its callback is
    // left, and finds this one gone.
    alive_.reset();
    // A later instance may have taken the place already, and then it must stay registered.
    if (CurrentYandex() == this)
        CurrentYandex() = nullptr;
}

ProviderFactory::Made YandexMobile::Make(const ProviderFactory::Arguments& arguments) {
    try {
        // The same object fills two places of the result, so ads and analytics share one
        // connection and one lifetime. The rewarded unit "main" is chosen here; no interstitial
        // unit is, so interstitial requests fail until setInterstitialUnit is called.
        auto yandex = std::make_shared<YandexMobile>(arguments.settings);
        yandex->setRewardedUnit("main");
        return ProviderFactory::Made{nullptr, yandex, yandex};
    } catch (...) {
        // An error from the constructor or from the choice of the unit ends as a warning and an
        // empty result, so the caller of the maker sees no exception.
        kestrel::Log.warning(ProviderFactory::Sender, "YandexMobile: $(reason)",
                             Record{{"reason", kestrel::CurrentErrorText()}});
        return ProviderFactory::Made{};
    }
}

void YandexMobile::startMetrica() {
    const Value* id = config_.isRecord() ? config_.asRecord()->find("metrica_id") : nullptr;
    std::shared_ptr<kestrel::IYandex> yandex = connection_;
    // A missing, non-string or empty id becomes a rejection, so it takes the same path as a failed
    // native call: one warning, the ERROR status and an emptied queue.
    PromisePtr initialized =
        id && id->isString() && !id->asString().empty()
            ? YandexCall([yandex, key = id->asString()] { return yandex->initialize_metrica(key); })
            : Promise::Reject(Value("no metrica_id in the settings"));
    std::weak_ptr<bool> alive = alive_;
    promiseInitMetrica_ = initialized->then(
        [this, alive](const Value&) {
            if (alive.lock()) {
                kestrel::Log.trace(Sender, "Metrica initialized successfully");
                // Set before the queue is run, so a held call that makes another analytics call
                // has it run directly instead of being queued again.
                metricaStatus_ = METRICA_STATUS_WORKING;
                std::deque<std::function<void()>> queued;
                // Swapped out first, so the loop goes over a list that no call can change. The
                // held calls run in the order they were made.
                queued.swap(metricaCallbacks_);
                for (const auto& call : queued)
                    call();
            }
            return Value();
        },
        [this, alive](const Value& reason) {
            if (alive.lock()) {
                kestrel::Log.warning(Sender, "Metrica initialization failed: $(err)",
                                     Record{{"err", YandexReason(reason)}});
                // From here metrica() drops what it is given, so the held calls are dropped too
                // instead of staying in memory.
                metricaStatus_ = METRICA_STATUS_ERROR;
                metricaCallbacks_.clear();
            }
            return Value();
        });
}

void YandexMobile::startAds() {
    std::shared_ptr<kestrel::IYandex> yandex = connection_;
    std::weak_ptr<bool> alive = alive_;
    // Both handlers return a plain value, so this promise fulfils after a failure as well. Only
    // adsInitialized_ tells the two endings apart.
    promiseInitAds_ =
        YandexCall([yandex] { return yandex->initialize_ads(); })
            ->then(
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
                                             Record{{"err", YandexReason(reason)}});
                    return Value();
                });
}

// Runs, drops or holds the call according to the Metrica status. A held call may run much later,
// so it must own all it uses; the callers here capture the context and copies of their arguments,
// not this object.
void YandexMobile::metrica(std::function<void()> call) {
    switch (metricaStatus_) {
        case METRICA_STATUS_WORKING:
            call();
            return;
        case METRICA_STATUS_ERROR:
            return;
        case METRICA_STATUS_INIT:
            break;
    }
    // One call is dropped from the front before one is added at the back, so the queue stays at
    // the limit and keeps the newest calls. The warning is given once per instance, not for each
    // dropped call.
    if (metricaCallbacks_.size() >= MetricaQueueLimit) {
        metricaCallbacks_.pop_front();
        if (!metricaQueueWarned_) {
            metricaQueueWarned_ = true;
            kestrel::Log.warning(Sender,
                                 "AppMetrica has not answered its initialisation: $(limit) "
                                 "calls are held, older ones are dropped",
                                 Record{{"limit", static_cast<double>(MetricaQueueLimit)}});
        }
    }
    metricaCallbacks_.push_back(std::move(call));
}

// The JSON text is the copy: written at the call, it cannot see later changes.
void YandexMobile::send(const std::string& eventId, const Value& props) {
    // The check and the conversion to text happen at the caller, whatever the status, so they do
    // not wait for Metrica's answer, and they run even when the call itself will be dropped.
    kestrel::ObjectUtil::RequirePlain(props);
    std::shared_ptr<kestrel::IYandex> yandex = connection_;
    metrica([yandex, eventId, text = kestrel::JsonText::compact(props)] {
        yandex->send_event(eventId, text);
    });
}

void YandexMobile::updateUser(const std::string& key, const Value& value) {
    kestrel::ObjectUtil::RequirePlain(value);
    std::shared_ptr<kestrel::IYandex> yandex = connection_;
    metrica([yandex, key, text = kestrel::JsonText::compact(value)] {
        yandex->update_user(key, text);
    });
}

// The uid is captured still optional, so an absent one reaches the native call as absent and not
// as an empty string.
void YandexMobile::resetUser(const std::optional<std::string>& uid, const Record& data) {
    const Value props(data);
    kestrel::ObjectUtil::RequirePlain(props);
    std::shared_ptr<kestrel::IYandex> yandex = connection_;
    metrica(
        [yandex, uid, text = kestrel::JsonText::compact(props)] { yandex->reset_user(uid, text); });
}

void YandexMobile::setListener(Listener) {
    throw kestrel::Error("not implemented");
}

std::shared_ptr<Record> YandexMobile::getProperties() {
    throw kestrel::Error("not implemented");
}

void YandexMobile::setRewardedUnit(const std::string& unitName) {
    // The keep-loaded request moves with the choice: it is taken back from the old unit before the
    // pointer is replaced, as afterwards that unit could no longer be reached from here. If the
    // name gives no unit, the preload wish stays set and is applied to the next unit chosen.
    if (adRewarded_ && preloadRewarded_)
        adRewarded_->removeKeepLoadedRequest();
    adRewarded_ = units_->rewarded(unitName);
    if (adRewarded_ && preloadRewarded_)
        adRewarded_->addKeepLoadedRequest();
}

// Interstitial units get no keep-loaded request, so they load when a prepare asks for it.
void YandexMobile::setInterstitialUnit(const std::string& unitName) {
    adInterstitial_ = units_->interstitial(unitName);
}

void YandexMobile::setPreloadRewarded(bool value) {
    // Repeating the same value does nothing, which keeps each added request matched by one
    // removal: true, true, false adds one and removes one.
    if (value == preloadRewarded_)
        return;
    preloadRewarded_ = value;
    // Without a unit only the wish is stored; setRewardedUnit acts on it later.
    if (!adRewarded_)
        return;
    if (value)
        adRewarded_->addKeepLoadedRequest();
    else
        adRewarded_->removeKeepLoadedRequest();
}

void YandexMobile::openDebug() {
    connection_->open_debug();
}

// Runs fn at once when the ads are ready, otherwise after the initialisation has settled, and the
// returned promise follows the one fn gives. As the ads promise fulfils after a failure too, a
// waiting fn is also run then.
PromisePtr YandexMobile::afterAdsInit(std::function<PromisePtr()> fn) {
    if (adsInitialized_)
        return fn();
    return promiseInitAds_->then([fn](const Value&) { return Value(fn()); });
}

PromisePtr YandexMobile::prepareRewardAd() {
    if (!adRewarded_)
        return YandexResult(AdResult::Failed(Value("no rewarded block set")));
    // The unit is held as it is at the call, so choosing another one during the wait does not
    // change what this prepare loads.
    std::shared_ptr<AdUnit> unit = adRewarded_;
    return afterAdsInit([unit] { return unit->load(); });
}

PromisePtr YandexMobile::prepareVideoAd() {
    if (!adInterstitial_)
        return YandexResult(AdResult::Failed(Value("no interstitial block set")));
    // Copied for the same reason as in prepareRewardAd; the waiting function needs nothing else
    // from the provider.
    std::shared_ptr<AdUnit> unit = adInterstitial_;
    return afterAdsInit([unit] { return unit->load(); });
}

// Unlike a prepare, a show does not wait for the initialisation: it gives a failed result at once.
// That is checked first, so before the ads are ready the reason is "not initialized" even when no
// unit is set either.
PromisePtr YandexMobile::showRewardAd(kestrel::ApplicationContext*) {
    if (!adsInitialized_)
        return YandexResult(AdResult::Failed(Value("not initialized")));
    if (!adRewarded_)
        return YandexResult(AdResult::Failed(Value("no rewarded block set")));
    return adRewarded_->show();
}

PromisePtr YandexMobile::showVideoAd(kestrel::ApplicationContext*) {
    if (!adsInitialized_)
        return YandexResult(AdResult::Failed(Value("not initialized")));
    if (!adInterstitial_)
        return YandexResult(AdResult::Failed(Value("no interstitial block set")));
    return adInterstitial_->show();
}

// Asks the unit afresh at each call, and only once the ads are initialised and a unit is chosen;
// until then the answer is false.
bool YandexMobile::hasRewardAd() {
    return adsInitialized_ && adRewarded_ && adRewarded_->is_loaded();
}

bool YandexMobile::hasVideoAd() {
    return adsInitialized_ && adInterstitial_ && adInterstitial_->is_loaded();
}

void YandexMobile::onStatus(const std::string& adType, const std::string& blockID,
                            const std::string& status) {
    // The unit is found by its block, not by the current choice, so a status still reaches a unit
    // that has since been replaced. An unknown block skips this step only; the listener and the
    // event still follow.
    if (std::shared_ptr<AdUnit> unit = units_->byBlockID(blockID))
        unit->reportStatus(status);
    if (status == "clicked" && clickListener_)
        clickListener_(adType);
    // For "inter" and "clicked", the listener gets "inter" and the event "Ad.Interstitial.Clicked"
    // goes out with the block's id. It passes through send, so it is held while Metrica is still
    // starting.
    if (const char* event = StatusEvent(adType, status))
        send(event, Value(Record{{"block", blockID}}));
}

}  // namespace match3
