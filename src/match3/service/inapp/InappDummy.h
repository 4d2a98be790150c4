#pragma once
// The purchase provider of a host that has none: not available, and every query, fetch,
// consumption and purchase rejects with "not available". Its callback is kept but never
// called, since nothing is ever bought.

#include <memory>
#include <string>
#include <vector>

#include "match3/service/inapp/Inapp.h"

namespace match3 {

class InappDummy final : public Inapp {
public:
    static constexpr const char* NotAvailable = "not available";

    bool isAvailable() override { return false; }
    kestrel::PromisePtr queryProducts(const std::vector<std::string>& ids) override;
    kestrel::PromisePtr fetchPurchases() override;
    kestrel::PromisePtr consumePurchase(const InappPurchase::Ptr& purchase) override;
    kestrel::PromisePtr purchase(const InappProduct::Ptr& product) override;
    void installCallback(std::shared_ptr<InappCallback> callback) override {
        callback_ = std::move(callback);
    }
    std::string getRequiredNetwork() override { return ""; }
    std::string getPriceModel() override { return "other"; }

private:
    std::shared_ptr<InappCallback> callback_;
};

}  // namespace match3
