#pragma once
// A purchase provider: the products of a store, the player's purchases, consuming and making
// them. Promises resolve with native objects: a ValueArray of InappProduct or InappPurchase,
// one InappPurchase for a purchase.

#include <memory>
#include <string>
#include <vector>

#include "match3/service/inapp/InappCallback.h"
#include "promise/Promise.h"

namespace match3 {

class Inapp {
public:
    virtual ~Inapp() = default;

    virtual bool isAvailable() = 0;
    virtual kestrel::PromisePtr queryProducts(const std::vector<std::string>& ids) = 0;
    virtual kestrel::PromisePtr fetchPurchases() = 0;
    virtual kestrel::PromisePtr consumePurchase(const InappPurchase::Ptr& purchase) = 0;
    virtual kestrel::PromisePtr purchase(const InappProduct::Ptr& product) = 0;
    virtual void installCallback(std::shared_ptr<InappCallback> callback) = 0;
    // The network whose account a purchase needs ("vk", "ok", ...), empty for none.
    virtual std::string getRequiredNetwork() = 0;
    virtual std::string getPriceModel() = 0;
};

}  // namespace match3
