/*
 * Answers each store operation with a promise already rejected by one shared helper, so callers
 * meet the refusal in their usual rejection path, not as an exception or a null promise.
 */
#include "match3/service/inapp/InappDummy.h"

#include "error/Error.h"

namespace match3 {

namespace {

kestrel::PromisePtr Refused() {
    return kestrel::Promise::Reject(
        kestrel::Value::error(kestrel::Error(InappDummy::NotAvailable)));
}

}  // namespace

kestrel::PromisePtr InappDummy::queryProducts(const std::vector<std::string>&) {
    return Refused();
}

kestrel::PromisePtr InappDummy::fetchPurchases() {
    return Refused();
}

kestrel::PromisePtr InappDummy::consumePurchase(const InappPurchase::Ptr&) {
    return Refused();
}

kestrel::PromisePtr InappDummy::purchase(const InappProduct::Ptr&) {
    return Refused();
}

}  // namespace match3
