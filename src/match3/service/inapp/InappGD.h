#pragma once
// The GameDistribution purchases: the page sells ("gd_query_products", "gd_purchase"), the
// game server's purchase service lists and consumes. Every service operation first asks the
// page for the auth material ("gd_query_auth": user_id$session_id$session_key), which is a
// credential: asked anew each time, never stored or logged.
//
// A purchase is the page's payment, then one listing on the service: the open purchase of
// the product (confirmed first, else pending, flagged so), or "unable to resolve purchase on
// the server"; nothing is retried. A purchase whose consumption this run started is never the
// answer again.

#include <memory>
#include <string>
#include <vector>

#include "match3/service/ProviderFactory.h"
#include "match3/service/inapp/ConsumptionLedger.h"
#include "match3/service/inapp/Inapp.h"

namespace match3 {

class InappService;
class JSApi;

class InappGD final : public Inapp {
public:
    static constexpr const char* Unresolved = "unable to resolve purchase on the server";

    InappGD(JSApi& page, InappService& service);
    // Over the running page's bridge and the process's purchase service; none without a bridge.
    static ProviderFactory::Made Make(const ProviderFactory::Arguments& arguments);

    bool isAvailable() override { return true; }
    kestrel::PromisePtr queryProducts(const std::vector<std::string>& ids) override;
    kestrel::PromisePtr fetchPurchases() override;
    // Resolves with the service's answer.
    kestrel::PromisePtr consumePurchase(const InappPurchase::Ptr& purchase) override;
    kestrel::PromisePtr purchase(const InappProduct::Ptr& product) override;
    void installCallback(std::shared_ptr<InappCallback>) override {}
    std::string getRequiredNetwork() override { return ""; }
    std::string getPriceModel() override { return "gd"; }

    // A list of {id, pay_amount, currencyAmount, currencyCode, price_string}; raises naming
    // the call and the field.
    static kestrel::Value ReadProducts(const kestrel::Value& answer);
    // The auth material of a {user_id, session_id, session_key} answer; raises naming the
    // call and the field.
    static std::string ReadAuth(const kestrel::Value& answer);

    const ConsumptionLedger& ledger() const { return state_->ledger; }

private:
    struct State {
        JSApi* page;
        InappService* service;
        ConsumptionLedger ledger;
    };
    static kestrel::PromisePtr Listed(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_;
};

}  // namespace match3
