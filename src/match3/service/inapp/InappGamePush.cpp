/*
 * Fits the common portal store to one page's call names and product fields. The constructor hands
 * PortalStoreInapp the names and the sender, and the product query runs the base's catalogue
 * request with the reader defined here. Fetching, buying and consuming are not overridden, so they
 * follow the base.
 */
#include "match3/service/inapp/InappGamePush.h"

#include "match3/service/jsapi/JSApi.h"
#include "match3/service/jsapi/PageAnswerFields.h"

namespace match3 {

using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;

InappGamePush::InappGamePush(JSApi& page)
    : PortalStoreInapp(page,
                       Calls{"gamepush_get_products", "gamepush_get_purchases", "gamepush_purchase",
                             "gamepush_consume_purchase", Sender, true, false}) {}

ProviderFactory::Made InappGamePush::Make(const ProviderFactory::Arguments&) {
    JSApi* page = JSApi::Instance();
    // Without a bridge the provider part is null, so no object exists that could not reach the
    // page.
    return {page ? std::make_shared<InappGamePush>(*page) : nullptr, nullptr, nullptr};
}

Value InappGamePush::ReadProducts(const Value& answer) {
    const std::string call = "gamepush_get_products";
    ValueArray products;
    for (const Record* record : Entries(call, answer)) {
        // Taken before the entry is added, so it is the zero-based position: "[0] " for the first.
        const std::string where = "[" + std::to_string(products.size()) + "] ";
        auto product = std::make_shared<InappProduct>(
            PageAnswerFields::RequiredText(call, *record, "productID", where));
        // A price of "99" with the currency "X" and an empty priceString shows as "99 X".
        product->withPrice(0, PageAnswerFields::OptionalText(*record, "price"),
                           PageAnswerFields::OptionalText(*record, "priceCurrencyCode"),
                           PageAnswerFields::OptionalText(*record, "priceString"));
        products.emplace_back(product);
    }
    return Value(std::move(products));
}

kestrel::PromisePtr InappGamePush::queryProducts(const std::vector<std::string>&) {
    return queryCatalogue(&ReadProducts);
}

}  // namespace match3
