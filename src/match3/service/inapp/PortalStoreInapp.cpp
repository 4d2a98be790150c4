/*
 * Buys, lists and consumes through a portal's page calls, turning page answers into InappPurchase
 * objects before a caller sees them. Fetch sits under both listing and buying: buying looks for an
 * open purchase through it before the page call and again after a failed one, and a fetch also
 * repeats consumptions the ledger already knows. Page, call names and ledger live in one shared
 * State; the promise callbacks hold that block rather than the store, so a late answer can still
 * be handled once the store is gone.
 */
#include "match3/service/inapp/PortalStoreInapp.h"

#include "crypto/SHA1.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "match3/service/inapp/PurchaseLookup.h"
#include "match3/service/jsapi/JSApi.h"
#include "match3/service/jsapi/PageAnswerFields.h"

namespace match3 {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;

// The page is kept as a plain pointer, so the bridge has to live as long as callbacks that hold
// the State may still run.
PortalStoreInapp::PortalStoreInapp(JSApi& page, Calls calls)
    : state_(std::make_shared<State>(State{&page, calls, {}})) {}

std::string PortalStoreInapp::TokenTag(const std::string& token) {
    return kestrel::SHA1::hexDigest(std::string_view(token)).substr(0, 8);
}

// The pointers borrow records owned by the answer and are good only while it lives. An empty list
// gives an empty vector.
std::vector<const Record*> PortalStoreInapp::Entries(const std::string& call, const Value& answer) {
    if (!answer.isArray())
        throw PageAnswerFields::Fault(call, "the answer is " + answer.typeName() + ", not a list");
    std::vector<const Record*> entries;
    entries.reserve(answer.asArray()->size());
    for (const Value& entry : *answer.asArray()) {
        // Earlier entries were all pushed, so the size is the current index: a bad third entry is
        // reported as "[2]".
        if (!entry.isRecord())
            throw PageAnswerFields::Fault(call, "[" + std::to_string(entries.size()) + "] is " +
                                              entry.typeName() + ", not an object");
        entries.push_back(entry.asRecord().get());
    }
    return entries;
}

namespace {

InappPurchase::Ptr PortalPurchaseOf(const std::string& call, const Record& record,
                                    const std::string& where) {
    return std::make_shared<InappPurchase>(
        PageAnswerFields::RequiredText(call, record, "purchaseToken", where),
        PageAnswerFields::RequiredText(call, record, "productID", where));
}

}  // namespace

// One bad record fails the whole listing; no shortened list is returned.
Value PortalStoreInapp::ReadPurchases(const std::string& call, const Value& answer) {
    ValueArray purchases;
    const std::vector<const Record*> entries = Entries(call, answer);
    purchases.reserve(entries.size());
    for (const Record* record : entries)
        purchases.emplace_back(
            PortalPurchaseOf(call, *record, "[" + std::to_string(purchases.size()) + "] "));
    return Value(std::move(purchases));
}

Value PortalStoreInapp::ReadPurchase(const std::string& call, const Value& answer) {
    return Value(PortalPurchaseOf(call, PageAnswerFields::Object(call, answer), ""));
}

// A plain function pointer can capture nothing, so the reader cannot depend on a store that is
// gone when the answer comes.
PromisePtr PortalStoreInapp::queryCatalogue(Value (*read)(const Value& answer)) {
    return state_->page->invokeAsync(state_->calls.products)->then(read);
}

PromisePtr PortalStoreInapp::Fetch(const std::shared_ptr<State>& state) {
    return state->page->invokeAsync(state->calls.purchases)->then([state](const Value& answer) {
        Value list = ReadPurchases(state->calls.purchases, answer);
        for (const Value& item : *list.asArray()) {
            const auto purchase = item.objectAs<InappPurchase>();
            const Record fields{{"token", TokenTag(purchase->id)}, {"pid", purchase->productId}};
            if (state->calls.traceFound)
                kestrel::Log.trace(state->calls.sender, "Found purchase $(token) $(pid)", fields);
            if (!state->ledger.has(purchase->id))
                continue;
            kestrel::Log.trace(state->calls.sender, "Consuming purchase $(token) $(pid) again",
                               fields);
            const std::string sender = state->calls.sender;
            // The listing does not wait for this consumption; a rejection ends in the log, and the
            // ledger entry makes the next listing try again.
            Consume(state, purchase)->except([sender](const Value& reason) {
                kestrel::Log.warning(sender, "Inapp consume failed: $(err)",
                                     Record{{"err", reason}});
                return Value();
            });
            // Set before the page has answered. The object is the one inside list, so PickOpen
            // skips it when this same listing is searched.
            purchase->setConsumed(true);
        }
        return list;
    });
}

PromisePtr PortalStoreInapp::fetchPurchases() {
    return Fetch(state_);
}

PromisePtr PortalStoreInapp::Consume(const std::shared_ptr<State>& state,
                                     const InappPurchase::Ptr& purchase) {
    // Recorded before the page call, so a consumption that fails or is still running already keeps
    // the purchase from being handed out.
    state->ledger.started(purchase->id);
    ValueArray args{Value(purchase->id)};
    if (state->calls.consumeWithProduct)
        args.emplace_back(purchase->productId);
    return state->page->invokeAsync(state->calls.consume, args)->then([](const Value&) {
        return Value(true);
    });
}

PromisePtr PortalStoreInapp::consumePurchase(const InappPurchase::Ptr& purchase) {
    if (!purchase)
        return Promise::Reject(Value::error(kestrel::Error("consumePurchase: no purchase")));
    return Consume(state_, purchase);
}

PromisePtr PortalStoreInapp::OpenPurchase(const std::shared_ptr<State>& state,
                                          const std::string& productId) {
    return Fetch(state)->then(
        [state, productId](const Value& list) {
            // The ledger is asked again while picking, which covers a consumption started after
            // the list was marked.
            return PurchaseLookup::PickOpen(list, productId, &state->ledger);
        },
        [](const Value&) { return Value(nullptr); });
}

PromisePtr PortalStoreInapp::purchase(const InappProduct::Ptr& product) {
    if (!product)
        return Promise::Reject(Value::error(kestrel::Error("purchase: no product")));
    const std::shared_ptr<State> state = state_;
    const std::string productId = product->id;
    return OpenPurchase(state, productId)->then([state, productId](const Value& open) {
        if (open.objectAs<InappPurchase>())
            return open;
        const std::string call = state->calls.purchase;
        return Value(
            state->page->invokeAsync(call, ValueArray{Value(productId)})
                ->then([call](const Value& answer) { return ReadPurchase(call, answer); },
                       [state, productId](const Value& reason) {
                           kestrel::Log.warning(state->calls.sender,
                                                "Inapp purchase failed: $(err)",
                                                Record{{"err", reason}});
                           // A failed call does not prove that nothing was bought, so the portal's
                           // list is read once more before the failure is passed on.
                           return Value(
                               OpenPurchase(state, productId)->then([reason](const Value& found) {
                                   if (found.objectAs<InappPurchase>())
                                       return Value(found);
                                   // A failed second listing also arrives here as null, so the
                                   // caller gets the purchase's reason, not the listing's.
                                   return Value(Promise::Reject(reason));
                               }));
                       }));
    });
}

}  // namespace match3
