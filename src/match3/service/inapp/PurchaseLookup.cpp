/*
 * Picks a still open purchase out of a list, and repeats a lookup until a purchase turns up. The
 * repeating is a chain of promises: each step ends with a find, or waits and starts the next step.
 * Both list functions share one filter, so flags and ledger are judged alike.
 */
#include "match3/service/inapp/PurchaseLookup.h"

#include <utility>

#include "log/Logger.h"
#include "match3/service/inapp/ConsumptionLedger.h"
#include "match3/service/inapp/InappPurchase.h"

namespace match3 {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;

namespace {

// The index counts the waits already used. With waits {1, 3} there are at most three tries: at
// once, 1 second after the first came back empty, and 3 seconds after the second; index 2 then
// ends with null. No waits means a single try.
PromisePtr From(PurchaseLookup::Try attempt, std::span<const double> waits, std::string logSender,
                size_t index) {
    const auto next = [attempt, waits, logSender, index]() -> Value {
        if (index >= waits.size())
            return Value(nullptr);
        return Value(Promise::WallClockDelay(waits[index])
                         ->then([attempt, waits, logSender, index](const Value&) {
                             return Value(From(attempt, waits, logSender, index + 1));
                         }));
    };
    return attempt()->then(
        [next](const Value& found) { return found.objectAs<InappPurchase>() ? found : next(); },
        [next, logSender](const Value& reason) {
            kestrel::Log.warning(logSender, "Inapp resolve failed: $(err)",
                                 Record{{"err", reason}});
            return next();
        });
}

}  // namespace

PromisePtr PurchaseLookup::Run(Try attempt, std::span<const double> waits, std::string logSender) {
    return From(std::move(attempt), waits, std::move(logSender), 0);
}

namespace {

// The first purchase of the product that is not consumed (nor in the ledger), and if
// confirmedOnly, not pending either.
Value FirstOpenPurchase(const Value& list, const std::string& productId,
                        const ConsumptionLedger* ledger, bool confirmedOnly) {
    // A listing that came back as null or anything else but a list holds no purchase.
    if (!list.isArray())
        return Value(nullptr);
    for (const Value& item : *list.asArray()) {
        const auto purchase = item.objectAs<InappPurchase>();
        if (purchase && purchase->productId == productId && !purchase->consumed &&
            !(confirmedOnly && purchase->pending) && !(ledger && ledger->has(purchase->id)))
            return item;
    }
    return Value(nullptr);
}

}  // namespace

// List order alone decides here, so a pending purchase ahead of a confirmed one wins.
Value PurchaseLookup::FirstUnconsumed(const Value& list, const std::string& productId,
                                      const ConsumptionLedger* ledger) {
    return FirstOpenPurchase(list, productId, ledger, false);
}

Value PurchaseLookup::PickOpen(const Value& list, const std::string& productId,
                               const ConsumptionLedger* ledger) {
    Value confirmed = FirstOpenPurchase(list, productId, ledger, true);
    // A pending purchase listed before a confirmed one loses: [pending, confirmed] gives the
    // second, [pending] alone the first.
    return confirmed.isNullish() ? FirstOpenPurchase(list, productId, ledger, false) : confirmed;
}

}  // namespace match3
