#pragma once
// One product a purchase provider sells, with its price as the store states it. Travels in a
// Value as a native object.

#include <memory>
#include <string>

#include "data/Value.h"

namespace match3 {

class InappProduct : public kestrel::Object {
public:
    using Ptr = std::shared_ptr<InappProduct>;

    explicit InappProduct(std::string id);

    // The price in US dollars, in the store's own unit and currency, and as text. An empty
    // text becomes the value, a blank and the currency; the rouble sign reads " РУБ", which
    // every font of the game has.
    InappProduct& withPrice(double usd, double value, const std::string& currency,
                            const std::string& text);
    InappProduct& withOfferID(std::string offerId);

    std::string className() const override { return "match3::InappProduct"; }

    std::string id;
    // What the store's purchase dialog is opened with; the id until set.
    std::string offer_id;
    double priceUSD = 0;
    double priceValue = 0;
    std::string priceCurrency;
    std::string priceString;
};

}  // namespace match3
