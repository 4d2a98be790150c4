/*
 * Plays a store from memory: the constructor fills two lists, and product queries and fetches
 * resolve at once with them, whatever ids are asked for. Consuming flips a flag on the purchase
 * object it is given, while buying waits on the clock and then makes a fresh object that joins
 * neither list.
 */
#include "match3/service/inapp/DebugInapp.h"

#include "error/Error.h"
#include "platform/Platform.h"

namespace match3 {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Value;

DebugInapp::DebugInapp() {
    for (int pack = 1; pack <= 5; ++pack) {
        auto product = std::make_shared<InappProduct>("gems_pack_" + std::to_string(pack));
        // Pack 3 gets priceUSD 3, the amount "30" and, because the text is empty, the price string
        // "30 DBG".
        product->withPrice(pack, std::to_string(pack * 10), "DBG", "");
        products_.emplace_back(product);
    }
    purchases_.emplace_back(std::make_shared<InappPurchase>("1", "gems_pack_1"));
    auto consumed = std::make_shared<InappPurchase>("2", "gems_pack_3");
    consumed->setConsumed(true);
    purchases_.emplace_back(consumed);
    purchases_.emplace_back(std::make_shared<InappPurchase>("3", "gems_pack_2"));
}

ProviderFactory::Made DebugInapp::Make(const ProviderFactory::Arguments&) {
    return {std::make_shared<DebugInapp>(), nullptr, nullptr};
}

PromisePtr DebugInapp::queryProducts(const std::vector<std::string>&) {
    return Promise::Resolve(Value(products_));
}

PromisePtr DebugInapp::fetchPurchases() {
    return Promise::Resolve(Value(purchases_));
}

PromisePtr DebugInapp::consumePurchase(const InappPurchase::Ptr& purchase) {
    if (!purchase)
        return Promise::Reject(Value::error(kestrel::Error("consumePurchase: no purchase")));
    // The caller's own object is flagged, which is why a purchase that came from a fetch shows as
    // consumed in the next one.
    purchase->setConsumed(true);
    return Promise::Resolve(Value(true));
}

PromisePtr DebugInapp::purchase(const InappProduct::Ptr& product) {
    if (!product)
        return Promise::Reject(Value::error(kestrel::Error("purchase: no product")));
    // Copied out so that the delayed callback needs neither the product nor this provider.
    const std::string productId = product->id;
    return Promise::WallClockDelay(PurchaseSeconds)->then([productId](const Value&) {
        static constexpr char Digits[] = "0123456789abcdef";
        std::string id;
        for (const uint8_t byte : kestrel::platform::Platform::random().secureBytes(32)) {
            // High half first: the byte 0xA7 gives "a7".
            id += Digits[byte >> 4];
            id += Digits[byte & 15];
        }
        return Value(std::make_shared<InappPurchase>(std::move(id), productId));
    });
}

}  // namespace match3
