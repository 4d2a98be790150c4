#pragma once
// One purchase as a store or the game server reports it: its id, the product's id and
// whether it was consumed or is still pending. Travels in a Value as a native object.

#include <memory>
#include <string>

#include "data/Value.h"

namespace match3 {

class InappPurchase : public kestrel::Object {
public:
    using Ptr = std::shared_ptr<InappPurchase>;

    InappPurchase(std::string purchaseId, std::string productId)
        : id(std::move(purchaseId)), productId(std::move(productId)) {}

    InappPurchase& setConsumed(bool flag) {
        consumed = flag;
        return *this;
    }
    // The payment is not confirmed yet: the purchase must not be credited.
    InappPurchase& setPending(bool flag) {
        pending = flag;
        return *this;
    }

    std::string className() const override { return "match3::InappPurchase"; }

    std::string id;
    std::string productId;
    bool consumed = false;
    bool pending = false;
};

}  // namespace match3
