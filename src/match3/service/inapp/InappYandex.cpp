/*
 * Supplies the generic portal provider with the Yandex page's call names and turns the page's
 * catalogue answer into products.
 */
#include "match3/service/inapp/InappYandex.h"

#include "match3/service/jsapi/JSApi.h"
#include "match3/service/jsapi/PageAnswerFields.h"

namespace match3 {

using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;

InappYandex::InappYandex(JSApi& page)
    : PortalStoreInapp(page, Calls{"ya_get_products", "ya_get_purchases", "ya_purchase",
                                   "ya_consume_purchase", Sender, false, true}) {}

ProviderFactory::Made InappYandex::Make(const ProviderFactory::Arguments&) {
    // Without a page bridge the provider pointer stays null.
    JSApi* page = JSApi::Instance();
    return {page ? std::make_shared<InappYandex>(*page) : nullptr, nullptr, nullptr};
}

Value InappYandex::ReadProducts(const Value& answer) {
    const std::string call = "ya_get_products";
    ValueArray products;
    for (const Record* record : Entries(call, answer)) {
        // Each entry either adds a product or raises, so the size is the index of the current
        // entry: a third entry without its productID is reported as "[2] ".
        const std::string where = "[" + std::to_string(products.size()) + "] ";
        auto product = std::make_shared<InappProduct>(
            PageAnswerFields::RequiredText(call, *record, "productID", where));
        const std::string price = PageAnswerFields::OptionalText(*record, "price");
        // The page's price text serves as both the price and the display string.
        product->withPrice(0, price, PageAnswerFields::OptionalText(*record, "priceCurrencyCode"), price);
        products.emplace_back(product);
    }
    return Value(std::move(products));
}

kestrel::PromisePtr InappYandex::queryProducts(const std::vector<std::string>&) {
    return queryCatalogue(&ReadProducts);
}

}  // namespace match3
