#pragma once
// The Google Play purchases of the Android app over the extension's "inapp" context. Every
// operation waits for the context's initialisation (settled once, never tried again, no time
// limit) and connects first. Every purchase the store reports is verified by the purchase
// service (gp_get_purchases) first (an empty list is not sent); one it does not confirm is
// handed on pending. Each activation of the application fetches the purchases again and
// reports them through the installed callback, so a purchase made or confirmed in the
// background reaches the scripts.
//
// The ledger: reports and the purchase pick pass over the purchases whose consumption this
// run started; one the store still lists is consumed again (trace "Consuming purchase
// $(token) $(pid) again") instead of being credited twice. Tokens are credentials: log lines
// carry their tag (PortalStoreInapp::TokenTag). Context lines are traced with sender "inapp"
// and the prefix "InApp ANE: ".

#include <memory>
#include <string>
#include <vector>

#include "lifecycle/Application.h"
#include "match3/service/ProviderFactory.h"
#include "match3/service/inapp/ConsumptionLedger.h"
#include "match3/service/inapp/Inapp.h"

namespace kestrel {
class IInApp;
}

namespace match3 {

class InappService;

class InappTessaroANE final : public Inapp {
public:
    static constexpr const char* Sender = "inapp";

    // Starts the context's initialisation and listens for activations.
    InappTessaroANE(std::shared_ptr<kestrel::IInApp> context, InappService& service);
    ~InappTessaroANE() override;
    InappTessaroANE(const InappTessaroANE&) = delete;
    InappTessaroANE& operator=(const InappTessaroANE&) = delete;

    // The maker "InappTessaroANE": over the extension's "inapp" context and the process-wide
    // purchase service; none where the platform has no extension or the context does not open
    // (warning "The purchase context did not open: $(error)"), so the dummy serves.
    static ProviderFactory::Made Make(const ProviderFactory::Arguments& arguments);

    bool isAvailable() override { return true; }
    // The ids are required: none rejects with "no product ids".
    kestrel::PromisePtr queryProducts(const std::vector<std::string>& ids) override;
    kestrel::PromisePtr fetchPurchases() override;
    // Resolves with the context's value; the purchase's consumed flag stays as it is.
    kestrel::PromisePtr consumePurchase(const InappPurchase::Ptr& purchase) override;
    kestrel::PromisePtr purchase(const InappProduct::Ptr& product) override;
    void installCallback(std::shared_ptr<InappCallback> callback) override;
    std::string getRequiredNetwork() override { return ""; }
    std::string getPriceModel() override { return "other"; }

    // Hundredths of a unit written with exactly two decimals ("1.99", "0.50", "-0.05").
    static std::string Hundredths(int32_t price);

    const ConsumptionLedger& ledger() const;

private:
    struct State;
    static kestrel::PromisePtr Connected(const std::shared_ptr<State>& state);
    static kestrel::PromisePtr Fetch(const std::shared_ptr<State>& state);
    static kestrel::PromisePtr Consume(const std::shared_ptr<State>& state,
                                       const InappPurchase::Ptr& purchase);
    // The store's purchases as the service verified them.
    static kestrel::PromisePtr Verify(const std::shared_ptr<State>& state,
                                      const kestrel::Value& storeList);
    static void Report(const std::shared_ptr<State>& state, const kestrel::Value& list);
    static void BackgroundFetch(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_;
    kestrel::Application::StateCallback activation_;
};

}  // namespace match3
