#pragma once
// The "yandex" context over the call protocol. Its status events "rewarded_ad_status" and
// "inter_ad_status" are read as the "admob" context's are (AdMobExtension) and go to the
// status callback; they count as handled also while no callback is set.

#include "ane/IYandex.h"
#include "ane/utils/ExtensionBase.h"

namespace kestrel {

class YandexExtension : public ExtensionBase, public IYandex {
public:
    static constexpr const char* ContextType = "yandex";

    YandexExtension();

    void set_logger(IYandex::Logger logger) override {
        ExtensionBase::set_logger(std::move(logger));
    }
    void set_ad_status_callback(StatusCallback callback) override;
    ANEFuturePtr initialize_metrica(const std::string& metricaID) override;
    ANEFuturePtr initialize_ads() override;
    ANEFuturePtr rewarded_load(const std::string& blockID) override;
    ANEFuturePtr rewarded_show(const std::string& blockID) override;
    bool rewarded_is_loaded(const std::string& blockID) override;
    ANEFuturePtr interstitial_load(const std::string& blockID) override;
    ANEFuturePtr interstitial_show(const std::string& blockID) override;
    bool interstitial_is_loaded(const std::string& blockID) override;
    void send_event(const std::string& event, const std::string& paramsJson) override;
    void reset_user(const std::optional<std::string>& uid, const std::string& paramsJson) override;
    void update_user(const std::string& key, const std::string& valueJson) override;
    void open_debug() override;

protected:
    bool onSpecialStatus(const std::string& code, const std::string& level) override;

private:
    // The native boolean; another answer raises a TypeError naming the method.
    bool askBoolean(const std::string& method, const Arguments& arguments);

    StatusCallback statusCallback_;
};

}  // namespace kestrel
