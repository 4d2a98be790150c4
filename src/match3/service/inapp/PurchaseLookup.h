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

struct PurchaseLookup {
    // One try: a promise of an InappPurchase, or of anything else for none found.
    using Try = std::function<kestrel::PromisePtr()>;

    // The first purchase a try finds: a try at once, then one after each wait (seconds of wall
    // clock); null once the waits are used up. The waits must outlive the lookup.
    static kestrel::PromisePtr Run(Try attempt, std::span<const double> waits,
                                   std::string logSender);
    // The first unconsumed purchase of the product in a list of purchases, or null.
    static kestrel::Value FirstUnconsumed(const kestrel::Value& list, const std::string& productId);
};

}  // namespace match3
