/*
 * Serves the shop from the store's purchase context through promise chains: wait for the single
 * initialisation, connect, ask the store, then put the purchases it lists through the purchase
 * service. The chains hold a shared State and not the provider, so one under way can finish after
 * the provider is gone. Purchases come back as the result of a call or through Report, which is
 * fed by the context's notifications, by the fetch on activation and by a purchase() that could
 * pick nothing. The ledger links these paths: Consume marks a token before asking the store, and
 * Report consumes a marked purchase again instead of reporting it.
 */
#include "match3/service/inapp/InappTessaroANE.h"

#include <exception>
#include <typeinfo>
#include <vector>

#include "ane/ANEExtensionUtils.h"
#include "ane/IInApp.h"
#include "ane/TessaroANE.h"
#include "error/Error.h"
#include "log/DebugFormat.h"
#include "log/Logger.h"
#include "match3/service/inapp/InappService.h"
#include "match3/service/inapp/PortalStoreInapp.h"
#include "match3/service/inapp/PurchaseLookup.h"

namespace match3 {

using kestrel::ANEExtensionUtils;
using kestrel::IInApp;
using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;

// Everything the asynchronous steps need. Chains own it through a shared_ptr, while the two
// long-lived registrations (activation and the context's purchase callback) hold it weakly.
struct InappTessaroANE::State {
    std::shared_ptr<IInApp> context;
    // Not owned: the service has to outlive this State, including chains still pending after the
    // provider is destroyed.
    InappService* service;
    std::shared_ptr<InappCallback> callback;
    // Settled by the listener in the constructor; Connected hangs every operation on it, so a
    // rejection here fails them all before connect() is called.
    PromisePtr initialized = Promise::Create();
    ConsumptionLedger ledger;
};

namespace {

constexpr const char* ProductsSender = "IAP";

void Trace(const std::string& line) {
    kestrel::Log.trace(InappTessaroANE::Sender, "InApp ANE: $(line)", Record{{"line", line}});
}

// The products of the store's records in order, all in one block that they share: a list
// comes by the thousand, and the shop holds it whole while it is shown, so the block goes when
// the last of its products is released.
ValueArray ProductsOf(const Value& records) {
    if (!records.isArray())
        return ValueArray();
    const ValueArray& list = *records.asArray();
    auto block = std::make_shared<std::vector<InappProduct>>();
    // Required, not just faster: the handles below point into the vector's storage, and a
    // reallocation would leave the earlier ones dangling. Skipped records only lower the count, so
    // this capacity is never exceeded.
    block->reserve(list.size());
    ValueArray products;
    products.reserve(list.size());
    for (const Value& item : list) {
        const kestrel::Object* object = item.isObject() ? item.asObject().get() : nullptr;
        // The reader makes exactly this class; the cast is for any other.
        const auto* record = object && typeid(*object) == typeid(IInApp::Product)
                                 ? static_cast<const IInApp::Product*>(object)
                                 : dynamic_cast<const IInApp::Product*>(object);
        // Items that are no object, or an object of an unrelated class, end up null here and are
        // left out, so the result can be shorter than the store's list.
        if (!record)
            continue;
        InappProduct& product = block->emplace_back(record->id);
        // The price goes in twice, as the raw hundredths and as text: 199 is passed as 199 and
        // "1.99".
        product.withPrice(record->price, InappTessaroANE::Hundredths(record->price),
                          record->currency, record->priceString);
        products.emplace_back(std::shared_ptr<kestrel::Object>(block, &product));
    }
    return products;
}

}  // namespace

std::string InappTessaroANE::Hundredths(int32_t price) {
    // Widened before negating, because the lowest int32_t has no positive counterpart in 32 bits.
    // That value gives "-21474836.48", 12 characters, which fits the buffer.
    const int64_t value = price;
    uint64_t magnitude = static_cast<uint64_t>(value < 0 ? -value : value);
    // Written from the end in one buffer: a sign, up to 8 digits of units, the point and
    // two digits.
    char text[16];
    char* at = text + sizeof text;
    *--at = static_cast<char>('0' + magnitude % 10);
    *--at = static_cast<char>('0' + magnitude / 10 % 10);
    *--at = '.';
    magnitude /= 100;
    // Runs at least once, so amounts below one unit still get a leading zero: -5 writes 5, 0 and
    // the point, leaves a magnitude of 0, writes 0 here and then the sign, giving "-0.05".
    do {
        *--at = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0)
        *--at = '-';
    return std::string(at, text + sizeof text);
}

InappTessaroANE::InappTessaroANE(std::shared_ptr<IInApp> context, InappService& service)
    : state_(std::make_shared<State>()) {
    // Checked before anything is registered, so a throw leaves no callback behind.
    if (!context)
        throw kestrel::Error("InappTessaroANE: no purchase context");
    state_->context = std::move(context);
    state_->service = &service;
    IInApp& inapp = *state_->context;
    // Set before initialize(), so that lines the context writes while starting are traced too.
    inapp.set_logger(&Trace);
    const PromisePtr initialized = state_->initialized;
    kestrel::ANEFuturePtr starting;
    try {
        starting = inapp.initialize();
    } catch (...) {
        // A refused call fails like a failed answer: every operation rejects with it.
        starting = kestrel::ANEFuture::Failed(Value(std::current_exception()));
    }
    // Captures only the promise, so a pending initialisation does not by itself keep State and its
    // context alive. The trace line is written on failure as well; the outcome shows in the
    // handlers below.
    starting->listen([initialized](bool success, const Value& value) {
        Trace("inapp initialized!");
        if (success)
            initialized->resolve(value);
        else
            initialized->reject(value);
    });
    Trace("inapp initialize run!");
    // These handlers only log. Operations chain on the promise itself, so they still see the
    // original value or reason.
    initialized->then(
        [](const Value&) {
            Trace("initialized!");
            return Value();
        },
        [](const Value& reason) {
            Trace("initialization error: " + kestrel::DebugFormat::Format(reason));
            return Value();
        });
    // Weak, so that the application's list of callbacks does not prolong the life of State.
    const std::weak_ptr<State> weak = state_;
    activation_ = kestrel::Application::Instance().registerStateCallback(
        [weak](const kestrel::ApplicationState& now) {
            // States are compared by address: Active is one particular object, and a copy of it
            // would not match.
            if (&now != &kestrel::ApplicationState::Active)
                return;
            if (const std::shared_ptr<State> state = weak.lock())
                BackgroundFetch(state);
        });
}

// A pending chain can keep State and the context alive past this point, and then the weak pointers
// would still lock. Removing both registrations stops activations and store notifications from
// starting new work.
InappTessaroANE::~InappTessaroANE() {
    kestrel::Application::Instance().unregisterStateCallback(activation_);
    state_->context->setPurchaseCallback(nullptr);
}

ProviderFactory::Made InappTessaroANE::Make(const ProviderFactory::Arguments&) {
    std::shared_ptr<IInApp> context;
    try {
        context = kestrel::TessaroANE::Instance().getInApp();
    } catch (const std::exception& e) {
        kestrel::Log.warning(Sender, "The purchase context did not open: $(error)",
                             Record{{"error", e.what()}});
    }
    // An empty result means no provider; the constructor, which throws on a null context, is not
    // reached.
    if (!context)
        return {};
    return {std::make_shared<InappTessaroANE>(std::move(context), InappService::Instance()),
            nullptr, nullptr};
}

const ConsumptionLedger& InappTessaroANE::ledger() const {
    return state_->ledger;
}

// Connects anew for each operation. The handler returns a promise wrapped in a Value, and the next
// step in the chain waits for that promise, as the other steps here also rely on.
PromisePtr InappTessaroANE::Connected(const std::shared_ptr<State>& state) {
    return state->initialized->then([state](const Value&) {
        return Value(ANEExtensionUtils::Promisify(state->context->connect()));
    });
}

// Reduces the store's records to product id and token, skipping items that are no
// IInApp::Purchase. Anything but a list counts as an empty one and resolves to an empty list.
PromisePtr InappTessaroANE::Verify(const std::shared_ptr<State>& state, const Value& storeList) {
    std::vector<InappService::StorePurchase> store;
    if (storeList.isArray()) {
        store.reserve(storeList.asArray()->size());
        for (const Value& item : *storeList.asArray())
            if (const auto bought = item.objectAs<IInApp::Purchase>())
                store.push_back({bought->productID, bought->purchaseID});
    }
    // Nothing to verify: the service is not asked.
    if (store.empty())
        return Promise::Resolve(Value(ValueArray{}));
    return state->service->gp_get_purchases(store);
}

PromisePtr InappTessaroANE::queryProducts(const std::vector<std::string>& ids) {
    // Rejected before connecting, so an empty request does not touch the store.
    if (ids.empty())
        return Promise::Reject(Value::error(kestrel::Error("no product ids")));
    const std::shared_ptr<State> state = state_;
    return Connected(state)
        ->then([state, ids](const Value&) {
            return Value(ANEExtensionUtils::Promisify(state->context->queryProducts(ids)));
        })
        ->then([](const Value& records) {
            ValueArray products = ProductsOf(records);
            kestrel::Log.warning(ProductsSender, "Got products! $(count)",
                                 Record{{"count", static_cast<int64_t>(products.size())}});
            return Value(std::move(products));
        });
}

PromisePtr InappTessaroANE::Fetch(const std::shared_ptr<State>& state) {
    return Connected(state)
        ->then([state](const Value&) {
            return Value(ANEExtensionUtils::Promisify(state->context->queryPurchases()));
        })
        ->then([state](const Value& list) { return Value(Verify(state, list)); });
}

PromisePtr InappTessaroANE::fetchPurchases() {
    return Fetch(state_);
}

PromisePtr InappTessaroANE::Consume(const std::shared_ptr<State>& state,
                                    const InappPurchase::Ptr& purchase) {
    // Marked before the connection is awaited, so a report arriving while the consumption is in
    // flight already finds the token. The mark stays when the call fails, which is what lets
    // Report try again later.
    state->ledger.started(purchase->id);
    const std::string token = purchase->id;
    return Connected(state)->then([state, token](const Value&) {
        return Value(ANEExtensionUtils::Promisify(state->context->consumePurchase(token)));
    });
}

PromisePtr InappTessaroANE::consumePurchase(const InappPurchase::Ptr& purchase) {
    if (!purchase)
        return Promise::Reject(Value::error(kestrel::Error("consumePurchase: no purchase")));
    return Consume(state_, purchase);
}

// Resolves with the verified purchase of this product, with null when verification leaves an empty
// list, and rejects when there are purchases but none can be picked. The product id is copied, so
// the chain does not depend on the product object.
PromisePtr InappTessaroANE::purchase(const InappProduct::Ptr& product) {
    if (!product)
        return Promise::Reject(Value::error(kestrel::Error("purchase: no product")));
    const std::shared_ptr<State> state = state_;
    const std::string productId = product->id;
    return Connected(state)
        ->then([state, productId](const Value&) {
            return Value(ANEExtensionUtils::Promisify(state->context->purchase(productId)));
        })
        ->then([state](const Value& list) { return Value(Verify(state, list)); })
        ->then([state, productId](const Value& verified) {
            // The ledger is passed so that a purchase whose consumption has already started is not
            // taken for the new one.
            Value picked = PurchaseLookup::PickOpen(verified, productId, &state->ledger);
            if (picked.objectAs<InappPurchase>())
                return picked;
            if (!verified.isArray() || verified.asArray()->empty())
                return Value(nullptr);
            // The purchases in the list still have to reach the game although this call fails, so
            // they go through the callback before the rejection.
            Report(state, verified);
            return Value(
                Promise::Reject(Value::error(kestrel::Error("invalid number of purchases"))));
        });
}

void InappTessaroANE::installCallback(std::shared_ptr<InappCallback> callback) {
    state_->callback = std::move(callback);
    const std::weak_ptr<State> weak = state_;
    // The capture must be weak: State owns the context and the context keeps this function, so a
    // shared_ptr would close a cycle and neither would be released.
    state_->context->setPurchaseCallback([weak](const std::vector<IInApp::Purchase>& purchases) {
        const std::shared_ptr<State> state = weak.lock();
        if (!state)
            return;
        // The records are copied into objects because Verify reads the same shape that
        // queryPurchases() delivers, and its work goes on after this function returns.
        ValueArray store;
        store.reserve(purchases.size());
        for (const IInApp::Purchase& bought : purchases)
            store.emplace_back(std::make_shared<IInApp::Purchase>(bought));
        Verify(state, Value(std::move(store)))->then([state](const Value& verified) {
            Report(state, verified);
            return Value();
        });
    });
}

// Goes through a verified list in order, handing each purchase either to the callback or, if the
// ledger knows it, back to Consume. Without an installed callback nothing happens at all,
// including the repeated consumption.
void InappTessaroANE::Report(const std::shared_ptr<State>& state, const Value& list) {
    if (!state->callback || !list.isArray())
        return;
    // The callback may install another one; this pass reports to the one it started with.
    const std::shared_ptr<InappCallback> callback = state->callback;
    for (const Value& item : *list.asArray()) {
        const auto purchase = item.objectAs<InappPurchase>();
        if (!purchase)
            continue;
        const std::string token = PortalStoreInapp::TokenTag(purchase->id);
        if (state->ledger.has(purchase->id)) {
            kestrel::Log.trace(Sender, "Consuming purchase $(token) $(pid) again",
                               Record{{"token", token}, {"pid", purchase->productId}});
            // A failure is logged and ends there, so it does not disturb the rest of the pass; the
            // ledger keeps the token for the next report.
            Consume(state, purchase)->except([](const Value& reason) {
                kestrel::Log.warning(Sender, "Inapp consume failed: $(err)",
                                     Record{{"err", reason}});
                return Value();
            });
            continue;
        }
        kestrel::Log.trace(Sender, "reporting purchase $(purchase): $(pending)",
                           Record{{"purchase", token}, {"pending", purchase->pending}});
        callback->onPurchase(purchase);
    }
}

// Nobody waits for this result, so both outcomes end in a log line at most: an empty list passes
// silently, and after a failure the next activation fetches again.
void InappTessaroANE::BackgroundFetch(const std::shared_ptr<State>& state) {
    Fetch(state)->then(
        [state](const Value& list) {
            const size_t count = list.isArray() ? list.asArray()->size() : 0;
            if (count == 0)
                return Value();
            kestrel::Log.info(Sender, "Fetched $(num) background purchases",
                              Record{{"num", static_cast<int64_t>(count)}});
            Report(state, list);
            return Value();
        },
        [](const Value&) {
            kestrel::Log.info(Sender, "Unable to fetch background purchases");
            return Value();
        });
}

}  // namespace match3
