#pragma once
// The Yandex Games portal's purchases, through the page ("ya_get_products",
// "ya_get_purchases", "ya_purchase", "ya_consume_purchase"; sender "ya-inapp"). Products carry
// the page's price text (priceUSD 0); every listed purchase is traced with its token's tag.

#include "match3/service/ProviderFactory.h"
#include "match3/service/inapp/PortalStoreInapp.h"

namespace match3 {

class InappYandex final : public PortalStoreInapp {
public:
    static constexpr const char* Sender = "ya-inapp";

    explicit InappYandex(JSApi& page);
    // Over the running page's bridge; none without one.
    static ProviderFactory::Made Make(const ProviderFactory::Arguments& arguments);

    // The whole catalogue: ids are not asked for.
    kestrel::PromisePtr queryProducts(const std::vector<std::string>& ids) override;
    std::string getRequiredNetwork() override { return "yandex"; }
    std::string getPriceModel() override { return "yandex"; }

    // A list of {productID, price, priceCurrencyCode}; raises naming the call and the field.
    static kestrel::Value ReadProducts(const kestrel::Value& answer);
};

}  // namespace match3
