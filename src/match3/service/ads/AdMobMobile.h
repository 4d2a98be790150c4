#pragma once
// The AdMob advertisement provider of the Android app, over the "admob" context of the native
// extension. It serves only players whose device country (Android support) is in the
// settings' allow-list, compared exactly; elsewhere, or without Android support (warned), it
// stays disabled for its life: no context, every prepare and show "admob not enabled", both
// has-queries false, the privacy form rejected with "not initialized".
//
// Units are made by name from the settings (AdUnitCatalog). A name missing from the settings
// leaves no current unit, so prepares and shows fail with "no rewarded block set" or "no
// interstitial block set". Log sender "admob"; units log as "admob-ad".

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/Value.h"
#include "match3/service/ProviderFactory.h"
#include "match3/service/ads/AdUnit.h"
#include "match3/service/ads/AdUnitCatalog.h"
#include "match3/service/ads/IAds.h"

namespace kestrel {
class IAdMob;
}

namespace match3 {

class AdMobMobile : public IAds {
public:
    static constexpr const char* Sender = "admob";
    using ClickListener = std::function<void(const std::string& adType)>;

    // Null until one is made; the last one made.
    static AdMobMobile* Instance();

    explicit AdMobMobile(const kestrel::Value& config);
    ~AdMobMobile() override;
    AdMobMobile(const AdMobMobile&) = delete;
    AdMobMobile& operator=(const AdMobMobile&) = delete;

    // The maker "AdMobMobile": the provider over the settings, with the rewarded unit "main".
    static ProviderFactory::Made Make(const ProviderFactory::Arguments& arguments);

    void setRewardedUnit(const std::string& unitName);
    void setInterstitialUnit(const std::string& unitName);
    void setClickListener(ClickListener listener) { clickListener_ = std::move(listener); }

    kestrel::PromisePtr showRewardAd(kestrel::ApplicationContext* app) override;
    kestrel::PromisePtr prepareRewardAd() override;
    kestrel::PromisePtr showVideoAd(kestrel::ApplicationContext* app) override;
    kestrel::PromisePtr prepareVideoAd() override;
    bool hasRewardAd() override;
    bool hasVideoAd() override;
    bool hasPrivacyOptions();
    kestrel::PromisePtr showPrivacyOptions();
    void openDebug() {}

    bool enabled() const { return enabled_; }
    bool adsInitialized() const { return adsInitialized_; }
    const std::shared_ptr<AdUnit>& rewardedUnit() const { return adRewarded_; }
    const std::shared_ptr<AdUnit>& interstitialUnit() const { return adInterstitial_; }

private:
    // Runs fn once the initialisation settled, at once when it succeeded.
    kestrel::PromisePtr afterInit(std::function<kestrel::PromisePtr()> fn);
    void onStatus(const std::string& adType, const std::string& blockID, const std::string& status);

    kestrel::Value config_;
    bool enabled_ = false;
    std::shared_ptr<kestrel::IAdMob> connection_;
    kestrel::PromisePtr initPromise_;
    bool adsInitialized_ = false;
    std::shared_ptr<AdUnit> adRewarded_;
    std::shared_ptr<AdUnit> adInterstitial_;
    // Made once the context is open.
    std::optional<AdUnitCatalog> units_;
    ClickListener clickListener_;
    // Dropped when the provider goes, so late native answers and status events find none.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace match3
