#pragma once
// The Yandex network of the Android app over the "yandex" context of the native extension,
// twice over: an advertisement provider over the Yandex mobile ads SDK (always enabled, units
// from the settings as AdMob's, AdUnitCatalog) and an analytics sink over AppMetrica.
//
// AppMetrica calls copy their properties at the call as their JSON text (plain data only,
// else the deep copy's "cannot slice ..." error is raised and nothing is kept) and pass a gate:
// held in order while AppMetrica initialises, run at once once it works, dropped for good once its
// initialisation failed. An initialisation that never answers would hold every call of the session,
// so at most MetricaQueueLimit calls are held: beyond, the oldest is dropped, with one warning.
//
// Every ad status event of the context counts on its unit, reaches the click listener (on
// "clicked") and then becomes an AppMetrica event (StatusEvent) with the property "block".
// Log sender "yandex"; units log as "yandex-ad".

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "analytics/IAnalytics.h"
#include "data/Value.h"
#include "match3/service/ProviderFactory.h"
#include "match3/service/ads/AdUnit.h"
#include "match3/service/ads/AdUnitCatalog.h"
#include "match3/service/ads/IAds.h"

namespace kestrel {
class IYandex;
}

namespace match3 {

class YandexMobile : public IAds, public kestrel::IAnalytics {
public:
    static constexpr const char* Sender = "yandex";
    enum MetricaStatus {
        METRICA_STATUS_INIT = 0,
        METRICA_STATUS_WORKING = 1,
        METRICA_STATUS_ERROR = 2
    };
    static constexpr size_t MetricaQueueLimit = 1000;
    using ClickListener = std::function<void(const std::string& adType)>;

    // Null until one is made; the last one made.
    static YandexMobile* Instance();
    // The AppMetrica event of an ad status ("rewarded", "clicked" gives "Ad.Rewarded.Clicked"),
    // or null for a pair that sends none.
    static const char* StatusEvent(const std::string& adType, const std::string& status);

    // Raises when the platform has no "yandex" context.
    explicit YandexMobile(const kestrel::Value& config);
    ~YandexMobile() override;
    YandexMobile(const YandexMobile&) = delete;
    YandexMobile& operator=(const YandexMobile&) = delete;

    // The maker "YandexMobile": the provider and sink over the settings, with the rewarded
    // unit "main".
    static ProviderFactory::Made Make(const ProviderFactory::Arguments& arguments);

    void setRewardedUnit(const std::string& unitName);
    void setInterstitialUnit(const std::string& unitName);
    void setPreloadRewarded(bool value);
    void setClickListener(ClickListener listener) { clickListener_ = std::move(listener); }
    void openDebug();

    kestrel::PromisePtr showRewardAd(kestrel::ApplicationContext* app) override;
    kestrel::PromisePtr prepareRewardAd() override;
    kestrel::PromisePtr showVideoAd(kestrel::ApplicationContext* app) override;
    kestrel::PromisePtr prepareVideoAd() override;
    bool hasRewardAd() override;
    bool hasVideoAd() override;

    void send(const std::string& eventId, const kestrel::Value& props) override;
    void updateUser(const std::string& key, const kestrel::Value& value) override;
    void resetUser(const std::optional<std::string>& uid, const kestrel::Record& data) override;
    // Raise "not implemented": the fan-out never asks its members.
    void setListener(Listener listener) override;
    std::shared_ptr<kestrel::Record> getProperties() override;

    MetricaStatus metricaStatus() const { return metricaStatus_; }
    size_t metricaQueued() const { return metricaCallbacks_.size(); }
    bool adsInitialized() const { return adsInitialized_; }
    const std::shared_ptr<AdUnit>& rewardedUnit() const { return adRewarded_; }
    const std::shared_ptr<AdUnit>& interstitialUnit() const { return adInterstitial_; }

private:
    void startMetrica();
    void startAds();
    // Runs, holds or drops the AppMetrica call by the status.
    void metrica(std::function<void()> call);
    // Runs fn once the ads initialisation settled, at once when it succeeded.
    kestrel::PromisePtr afterAdsInit(std::function<kestrel::PromisePtr()> fn);
    void onStatus(const std::string& adType, const std::string& blockID, const std::string& status);

    const kestrel::Value config_;
    std::shared_ptr<kestrel::IYandex> connection_;
    MetricaStatus metricaStatus_ = METRICA_STATUS_INIT;
    std::deque<std::function<void()>> metricaCallbacks_;
    bool metricaQueueWarned_ = false;
    kestrel::PromisePtr promiseInitMetrica_;
    kestrel::PromisePtr promiseInitAds_;
    bool adsInitialized_ = false;
    std::optional<AdUnitCatalog> units_;
    std::shared_ptr<AdUnit> adRewarded_;
    std::shared_ptr<AdUnit> adInterstitial_;
    ClickListener clickListener_;
    bool preloadRewarded_ = false;
    // Dropped when the provider goes, so late native answers and status events find none.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace match3
