#include "match3/service/inapp/InappProduct.h"

#include "data/NumberText.h"

namespace match3 {

namespace {

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
    return text;
}

}  // namespace

InappProduct::InappProduct(std::string productId) : id(std::move(productId)), offer_id(id) {}

InappProduct& InappProduct::withPrice(double usd, double value, const std::string& currency,
                                      const std::string& text) {
    priceUSD = usd;
    priceValue = value;
    priceCurrency = currency;
    const std::string shown =
        text.empty() ? kestrel::NumberText::format(value) + " " + currency : text;
    priceString = replaceAll(shown, "\u20BD", " \u0420\u0423\u0411");
    return *this;
}

InappProduct& InappProduct::withOfferID(std::string offerId) {
    offer_id = std::move(offerId);
    return *this;
}

}  // namespace match3
