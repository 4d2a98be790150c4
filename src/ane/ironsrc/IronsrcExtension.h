#pragma once
// The "ironsrc" context, a standalone wrapper without a caller that publishes the ad events
// (ane/ironsrc/event/) to its listener. An event level it does not know dispatches nothing
// but is still logged. The application's activation, deactivation and exit reach
// "lifecycle" as "resume", "pause" and "exit" from construction on, initialised or not.

#include "ane/IIronsrc.h"
#include "ane/utils/LifecycleRelay.h"
#include "ane/utils/StandaloneContext.h"

namespace kestrel {

class AdEvent;

class IronsrcExtension : public IIronsrc {
public:
    static constexpr const char* ContextType = "ironsrc";

    IronsrcExtension();

    void initialize(Logger logger, const std::string& appID, std::function<void()> onInit) override;
    void verifyIntegration() override;
    std::string getGAID() override;
    bool isRewardVideoCapped() override;
    bool isRewardVideoAvailable() override;
    void showRewardVideo() override;
    void loadInterstitial() override;
    bool isInterstitialAvailable() override;
    bool isInterstitialCapped() override;
    void showInterstitial() override;
    void setEventListener(EventListener listener) override;

private:
    bool onStatus(const std::string& code, const std::string& level);
    bool askBoolean(const char* method);
    void dispatch(const std::shared_ptr<AdEvent>& event);

    StandaloneContext context_;
    std::function<void()> initCallback_;
    EventListener listener_;
    LifecycleRelay lifecycle_;
};

}  // namespace kestrel
