#pragma once
// Finding a purchase the portal has just made: the same try again after each wait of a list
// until it finds one. A failed try is logged as a warning under the sender and counts as none
// found.

#include <functional>
#include <span>
#include <string>

#include "data/Value.h"
#include "promise/Promise.h"

namespace match3 {

class ConsumptionLedger;

struct PurchaseLookup {
    // One try: a promise of an InappPurchase, or of anything else for none found.
    using Try = std::function<kestrel::PromisePtr()>;

    // The first purchase a try finds: a try at once, then one after each wait (seconds of wall
    // clock); null once the waits are used up. The waits must outlive the lookup.
    static kestrel::PromisePtr Run(Try attempt, std::span<const double> waits,
                                   std::string logSender);
    // The first unconsumed purchase of the product in a list of purchases, or null; a purchase
    // in the ledger counts as consumed.
    static kestrel::Value FirstUnconsumed(const kestrel::Value& list, const std::string& productId,
                                          const ConsumptionLedger* ledger = nullptr);
    // The open purchase of the product, in two passes over the list: the first confirmed one
    // (neither consumed nor pending), else the first pending one; null when there is neither.
    // A purchase in the ledger counts as consumed.
    static kestrel::Value PickOpen(const kestrel::Value& list, const std::string& productId,
                                   const ConsumptionLedger* ledger = nullptr);
};

}  // namespace match3
