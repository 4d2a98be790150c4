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

    // The price figure handed to the scripts, the amount and currency as the store gave them,
    // and the text shown. An empty text becomes the amount, a blank and the currency; the
    // first rouble sign reads " РУБ", which every font of the game has (later ones stay).
    InappProduct& withPrice(double usd, std::string value, std::string currency,
                            const std::string& text);
    // For stores that state the amount as a number: written as the shortest round-trip text.
    InappProduct& withPrice(double usd, double value, std::string currency,
                            const std::string& text);
    InappProduct& withOfferID(std::string offerId);

    std::string className() const override { return "match3::InappProduct"; }

    std::string id;
    // What the store's purchase dialog is opened with; the id until set.
    std::string offer_id;
    // The scale is the provider's (hundredths of the store price, the page's pay amount, 0).
    double priceUSD = 0;
    std::string priceValue;
    std::string priceCurrency;
    std::string priceString;
};

}  // namespace match3
