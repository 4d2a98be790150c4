/*
 * Fills a product's price fields in one place: the numeric overload formats its amount and goes
 * through the text one, so the fallback text and the rouble replacement apply to both.
 */
#include "match3/service/inapp/InappProduct.h"

#include "data/NumberText.h"

namespace match3 {

namespace {

constexpr const char* RoubleSign = "\u20BD";
constexpr const char* RoubleWord = " \u0420\u0423\u0411";

}  // namespace

// offer_id copies the member id, as the parameter is already moved from; id must therefore stay
// declared before offer_id.
InappProduct::InappProduct(std::string productId) : id(std::move(productId)), offer_id(id) {}

InappProduct& InappProduct::withPrice(double usd, std::string value, std::string currency,
                                      const std::string& text) {
    priceUSD = usd;
    priceValue = std::move(value);
    priceCurrency = std::move(currency);
    if (text.empty())
        priceString = priceValue + " " + priceCurrency;
    else
        priceString = text;
    // Only the shown text changes, priceCurrency keeps the sign. The length is in bytes, as
    // replace expects, since the sign takes several in UTF-8.
    if (const size_t at = priceString.find(RoubleSign); at != std::string::npos)
        priceString.replace(at, std::char_traits<char>::length(RoubleSign), RoubleWord);
    return *this;
}

InappProduct& InappProduct::withPrice(double usd, double value, std::string currency,
                                      const std::string& text) {
    return withPrice(usd, kestrel::NumberText::format(value), std::move(currency), text);
}

InappProduct& InappProduct::withOfferID(std::string offerId) {
    offer_id = std::move(offerId);
    return *this;
}

}  // namespace match3
