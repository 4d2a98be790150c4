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

    void setConsumed(bool flag) { consumed = flag; }

    std::string className() const override { return "match3::InappPurchase"; }

    std::string id;
    std::string productId;
    bool consumed = false;
    bool pending = false;
};

}  // namespace match3
