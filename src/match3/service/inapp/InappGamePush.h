#pragma once
// The GamePush platform's purchases, through the page ("gamepush_get_products",
// "gamepush_get_purchases", "gamepush_purchase", "gamepush_consume_purchase" with the token
// and the product id; sender "gamepush-inapp"). Products carry the page's price string
// (priceUSD 0).

#include "match3/service/ProviderFactory.h"
#include "match3/service/inapp/PortalStoreInapp.h"

namespace match3 {

class InappGamePush final : public PortalStoreInapp {
public:
    static constexpr const char* Sender = "gamepush-inapp";

    explicit InappGamePush(JSApi& page);
    // Over the running page's bridge; none without one.
    static ProviderFactory::Made Make(const ProviderFactory::Arguments& arguments);

    // The whole catalogue: ids are not asked for.
    kestrel::PromisePtr queryProducts(const std::vector<std::string>& ids) override;
    std::string getRequiredNetwork() override { return "gamepush"; }
    std::string getPriceModel() override { return "yandex"; }

    // A list of {productID, price, priceCurrencyCode, priceString}; raises naming the call and
    // the field.
    static kestrel::Value ReadProducts(const kestrel::Value& answer);
};

}  // namespace match3
