#pragma once
// What a purchase provider tells of changes it learns of by itself.

#include <memory>
#include <vector>

#include "match3/service/inapp/InappProduct.h"
#include "match3/service/inapp/InappPurchase.h"

namespace match3 {

class InappCallback {
public:
    virtual ~InappCallback() = default;
    virtual void onProductsUpdate(const std::vector<InappProduct::Ptr>& products) = 0;
    virtual void onPurchase(const InappPurchase::Ptr& purchase) = 0;
};

}  // namespace match3
