#pragma once
// The "inapp" context of the native extension: the Google Play billing library. Products,
// the player's purchases and the purchase flow answer an answer object later
// ({status, error, products | purchases}); its reading is the wrapper's (InappExtension), so
// the futures of those three give lists of the records below, in answer order, or fail with
// "<status>: <error>". Purchases the store learns of by itself arrive as the status event
// "purchases_update" and go to the purchase callback.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ane/ANEFuture.h"
#include "data/Value.h"

namespace kestrel {

class IInApp {
public:
    struct Product : Object {
        Product() = default;
        Product(std::string_view productId, std::string_view currencyCode, std::string_view text,
                int32_t hundredths)
            : id(productId), currency(currencyCode), priceString(text), price(hundredths) {}
        std::string id;
        std::string currency;
        std::string priceString;
        // Hundredths of the currency unit, a fraction cut off.
        int32_t price = 0;
        std::string className() const override { return "kestrel::IInApp::Product"; }
    };
    struct Purchase : Object {
        std::string productID;
        // The store's purchase token: a credential, never logged as it is.
        std::string purchaseID;
        std::string className() const override { return "kestrel::IInApp::Purchase"; }
    };
    using Logger = std::function<void(const std::string&)>;
    // The purchases of one "purchases_update" event, in event order.
    using PurchaseCallback = std::function<void(const std::vector<Purchase>&)>;

    virtual ~IInApp() = default;
    // Settles when the store library is ready.
    virtual ANEFuturePtr initialize() = 0;
    virtual void set_logger(Logger logger) = 0;
    virtual bool is_connected() = 0;
    // Settles once connected to the store.
    virtual ANEFuturePtr connect() = 0;
    virtual void setPurchaseCallback(PurchaseCallback callback) = 0;
    // A ValueArray of Product; the ids go joined by ",".
    virtual ANEFuturePtr queryProducts(const std::vector<std::string>& ids) = 0;
    // A ValueArray of Purchase: what the store holds for the player.
    virtual ANEFuturePtr queryPurchases() = 0;
    // The context's value, unchanged.
    virtual ANEFuturePtr consumePurchase(const std::string& purchaseID) = 0;
    // A ValueArray of Purchase: what the store's purchase flow returned.
    virtual ANEFuturePtr purchase(const std::string& productID) = 0;
};

}  // namespace kestrel
