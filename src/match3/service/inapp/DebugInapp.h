#pragma once
// The developers' purchase provider (the flag "debug-inapp" on a host without a store): it
// never talks to a store. Five products "gems_pack_1" to "gems_pack_5" at 10 DBG to 50 DBG
// (priceUSD 1 to 5) and three held purchases: "1" of pack 1, "2" of pack 3 consumed, "3" of
// pack 2. A fetch gives the same purchase objects every time, so a consumption shows until the
// program ends; a purchase settles after one second of wall clock (once the application is
// active) with a new purchase of 64 random hexadecimal digits, which is not held.
// Its maker is in the provider table of developer builds only.

#include <memory>
#include <string>
#include <vector>

#include "match3/service/ProviderFactory.h"
#include "match3/service/inapp/Inapp.h"

namespace match3 {

class DebugInapp final : public Inapp {
public:
    static constexpr double PurchaseSeconds = 1;

    DebugInapp();
    static ProviderFactory::Made Make(const ProviderFactory::Arguments& arguments);

    bool isAvailable() override { return true; }
    kestrel::PromisePtr queryProducts(const std::vector<std::string>& ids) override;
    kestrel::PromisePtr fetchPurchases() override;
    kestrel::PromisePtr consumePurchase(const InappPurchase::Ptr& purchase) override;
    kestrel::PromisePtr purchase(const InappProduct::Ptr& product) override;
    // Kept, never called: nothing arrives outside a purchase call.
    void installCallback(std::shared_ptr<InappCallback> callback) override {
        callback_ = std::move(callback);
    }
    std::string getRequiredNetwork() override { return ""; }
    std::string getPriceModel() override { return "other"; }

private:
    kestrel::ValueArray products_;
    kestrel::ValueArray purchases_;
    std::shared_ptr<InappCallback> callback_;
};

}  // namespace match3
