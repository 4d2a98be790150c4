/*
 * Gives the game's Lua scripts a module table over the in-app provider, with products and
 * purchases as typed handles. A script call checks its arguments, starts the provider's promise
 * and returns nothing; the outcome comes later through the script's callback, which Answer calls
 * once and releases. Reports the provider makes by itself take the other way: Relay hands them to
 * the module while it lives, and the module calls a global function of the main Lua context.
 * load() has to run first, since it registers the handle types and installs the relay.
 */
#include "match3/service/inapp/LuaIAP.h"

#include <functional>
#include <string>
#include <vector>

#include "log/Logger.h"
#include "lua/LuaContext.h"
#include "lua/LuaReference.h"
#include "lua/LuaState.h"
#include "match3/service/HostSession.h"
#include "match3/service/inapp/InappDummy.h"
#include "match3/service/inapp/PortalStoreInapp.h"
#include "promise/Promise.h"
#include "shell/ApplicationContext.h"

namespace match3 {

using kestrel::LuaFunction;
using kestrel::LuaReference;
using kestrel::LuaState;
using kestrel::Record;
using kestrel::Value;

namespace {

std::string Where(const char* function) {
    return std::string(LuaIAP::Name) + "." + function;
}

// Passes the provider's reports on while the module lives: the provider may outlive the game
// context the module serves.
class Relay final : public InappCallback {
public:
    // Holds the module weakly because the provider keeps this relay; an owning pointer would tie
    // the module's life to the provider's.
    explicit Relay(std::weak_ptr<LuaIAP> module) : module_(std::move(module)) {}
    void onProductsUpdate(const std::vector<InappProduct::Ptr>& products) override {
        if (const auto module = module_.lock())
            module->onProductsUpdate(products);
    }
    void onPurchase(const InappPurchase::Ptr& purchase) override {
        if (const auto module = module_.lock())
            module->onPurchase(purchase);
    }

private:
    std::weak_ptr<LuaIAP> module_;
};

// Reads the receiver of a method call from stack slot 1. Callers dereference the result unchecked,
// so this relies on errorInvalidSelf not returning.
template <class T>
std::shared_ptr<T> Self(LuaState& lua, const char* type) {
    if (lua.isNil(1))
        lua.errorInvalidSelf(type);
    std::shared_ptr<T> self = lua.toUserdataObjectAs<T>(1, type);
    if (!self)
        lua.errorInvalidSelf(type);
    return self;
}

// A value that is no list becomes an empty table, so a script that was told true can always
// iterate over what follows.
void PushHandles(LuaState& lua, const Value& list, const char* typeName) {
    if (list.isArray())
        lua.pushObjectArrayAs(*list.asArray(), typeName);
    else
        lua.createTable();
}

// The callback at the index, kept on the calling context's main state.
std::shared_ptr<LuaReference> Callback(LuaState& lua, int index, const char* function) {
    if (!lua.isFunction(index))
        lua.error(Where(function) + ": the callback is " + lua.getTypeName(index) +
                  ", not a function");
    return lua.toReference(index);
}

// Calls the kept callback with what push leaves on the stack (it answers how many), protected
// under the label, and releases it; a callback whose context is gone is only released.
void Answer(const std::shared_ptr<LuaReference>& callback, const char* label,
            const std::function<int(LuaState&)>& push) {
    // The function is pushed first, then its arguments, and the number push returns becomes the
    // argument count: true and a table make 2. The stack is put back and the reference released on
    // the throwing path too, so a failing script callback leaves nothing behind.
    if (callback->isValid()) {
        LuaState& lua = callback->getLua();
        const int top = lua.getTop();
        try {
            callback->push(lua);
            lua.pcall(push(lua), 0, label);
        } catch (...) {
            lua.setTop(top);
            callback->dispose();
            throw;
        }
        lua.setTop(top);
    }
    callback->dispose();
}

// Nil gives an empty list, and it is the provider that decides what that means: InappYandex lists
// its whole catalogue, InappTessaroANE rejects.
std::vector<std::string> Ids(LuaState& lua, int index) {
    std::vector<std::string> ids;
    if (lua.isNil(index))
        return ids;
    if (!lua.isTable(index))
        lua.error(Where("QueryProducts") + ": the ids are " + lua.getTypeName(index) +
                  ", not a table or nil");
    // Zero means every entry was a text. Otherwise the result is the position of the bad entry,
    // whose value is still on top of the stack for the message to name its type.
    if (const int64_t bad = lua.appendStrings(index, ids))
        lua.error(Where("QueryProducts") + ": ids[" + std::to_string(bad) + "] is " +
                  lua.getTypeName(-1) + ", not a text");
    return ids;
}

// A method of the handle type answering one field.
template <class T, class Get>
kestrel::LuaFunctionPtr Getter(const char* type, Get get) {
    // The type name is captured as a bare pointer, so it must be a constant that outlives the
    // function. The getter must push exactly one value, because the count returned is fixed at 1.
    return LuaFunction::Make([type, get](LuaState& l) {
        get(l, *Self<T>(l, type));
        return 1;
    });
}

// Types already known to the context are left alone, so loading again there is harmless; they keep
// their first methods, and with them the provider that "consume" holds.
void RegisterTypes(kestrel::LuaContext& context, const std::shared_ptr<Inapp>& provider) {
    using P = InappProduct;
    using U = InappPurchase;
    const char* product = LuaIAP::ProductType;
    const char* purchase = LuaIAP::PurchaseType;
    if (!context.findTypeRecordByName(product))
        context.registerTypeMetatable(
            product,
            Record{
                {"getID", Getter<P>(product, [](LuaState& l, P& p) { l.pushString(p.id); })},
                {"getOfferID",
                 Getter<P>(product, [](LuaState& l, P& p) { l.pushString(p.offer_id); })},
                {"getPriceString",
                 Getter<P>(product, [](LuaState& l, P& p) { l.pushString(p.priceString); })},
                {"getPriceUSD",
                 Getter<P>(product, [](LuaState& l, P& p) { l.pushNumber(p.priceUSD); })},
            });
    if (!context.findTypeRecordByName(purchase))
        context.registerTypeMetatable(
            purchase,
            Record{
                {"getID", Getter<U>(purchase, [](LuaState& l, U& p) { l.pushString(p.id); })},
                {"getProductID",
                 Getter<U>(purchase, [](LuaState& l, U& p) { l.pushString(p.productId); })},
                {"isConsumed",
                 Getter<U>(purchase, [](LuaState& l, U& p) { l.pushBoolean(p.consumed); })},
                {"isPending",
                 Getter<U>(purchase, [](LuaState& l, U& p) { l.pushBoolean(p.pending); })},
                // Fire and forget: the outcome is not the scripts' to see, and the provider
                // says whether the flag changes.
                {"consume", LuaFunction::Make([purchase, provider](LuaState& l) {
                     const std::shared_ptr<U> self = Self<U>(l, purchase);
                     // The flag is only read here. Until the provider sets it, another consume()
                     // from the script reaches the provider again.
                     if (!self->consumed)
                         provider->consumePurchase(self);
                     return 0;
                 })},
            });
}

}  // namespace

LuaIAP::LuaIAP(kestrel::ApplicationContext& context, GameModel*)
    : context_(context), provider_(HostSession::Instance().inapp) {
    // The fallback keeps provider_ non-null, which the functions built in load() rely on. The
    // choice is made once: a provider set in the session later is not picked up.
    if (!provider_)
        provider_ = std::make_shared<InappDummy>();
}

// Leaves the module table on the stack as the one result. The functions capture the provider and
// not the module, so a script still holding the table can call them after the module is gone.
int LuaIAP::load(LuaState& lua) {
    RegisterTypes(lua.getContext(), provider_);
    const std::shared_ptr<Inapp> provider = provider_;
    // Builds a check for one network name, comparing text. With InappYandex only
    // "IsYandexRequired" answers true; InappTessaroANE requires "", so all three answer false.
    const auto network = [provider](const char* name) {
        return LuaFunction::Make([provider, name](LuaState& l) {
            l.pushBoolean(provider->getRequiredNetwork() == name);
            return 1;
        });
    };
    lua.pushTable(Record{
        {"GetPriceModel", LuaFunction::Make([provider](LuaState& l) {
             l.pushString(provider->getPriceModel());
             return 1;
         })},
        {"IsFBRequired", network("facebook")},
        {"IsYandexRequired", network("yandex")},
        {"IsGamePushRequired", network("gamepush")},
        {"IsAvailable", LuaFunction::Make([provider](LuaState& l) {
             l.pushBoolean(provider->isAvailable());
             return 1;
         })},
        {"IsBlocked", LuaFunction::Make([](LuaState& l) {
             l.pushBoolean(false);
             return 1;
         })},
        {"QueryProducts", LuaFunction::Make([provider](LuaState& l) {
             // Both arguments are checked before the provider is asked, so a wrong call raises in
             // the calling script and does not surface later as a failed query.
             std::vector<std::string> ids = Ids(l, 1);
             const std::shared_ptr<LuaReference> callback = Callback(l, 2, "QueryProducts");
             provider->queryProducts(ids)->then(
                 [callback](const Value& products) {
                     // Capturing products by reference is fine because Answer runs this function
                     // before it returns. The callback itself is captured by value, as it has to
                     // last until the promise settles.
                     Answer(callback, "iap products callback", [&products](LuaState& s) {
                         s.pushBoolean(true);
                         PushHandles(s, products, LuaIAP::ProductType);
                         return 2;
                     });
                     return Value();
                 },
                 [callback](const Value&) {
                     // The script gets false alone, without the reason.
                     Answer(callback, "iap products callback", [](LuaState& s) {
                         s.pushBoolean(false);
                         return 1;
                     });
                     return Value();
                 });
             return 0;
         })},
        {"QueryPurchases", LuaFunction::Make([provider](LuaState& l) {
             // This function takes no ids, so the callback is the first argument.
             const std::shared_ptr<LuaReference> callback = Callback(l, 1, "QueryPurchases");
             provider->fetchPurchases()->then(
                 [callback](const Value& purchases) {
                     Answer(callback, "iap purchases callback", [&purchases](LuaState& s) {
                         s.pushBoolean(true);
                         PushHandles(s, purchases, LuaIAP::PurchaseType);
                         return 2;
                     });
                     return Value();
                 },
                 [callback](const Value& reason) {
                     // The reason goes to the log only; the script sees a single false.
                     kestrel::Log.warning(Sender, "Failed to fetch purchases: $(reason)",
                                          Record{{"reason", reason}});
                     Answer(callback, "iap purchases callback", [](LuaState& s) {
                         s.pushBoolean(false);
                         return 1;
                     });
                     return Value();
                 });
             return 0;
         })},
        {"Purchase", LuaFunction::Make([provider](LuaState& l) {
             const std::shared_ptr<InappProduct> product =
                 l.toUserdataObjectAs<InappProduct>(1, ProductType);
             // Checked before the callback is kept, so this error leaves no reference to release.
             if (!product)
                 l.error(std::string("expected value of type ") + ProductType + " but got nil");
             const std::shared_ptr<LuaReference> callback = Callback(l, 2, "Purchase");
             provider->purchase(product)->then(
                 [callback](const Value& result) {
                     const auto purchase = result.objectAs<InappPurchase>();
                     // The purchase id is the store's token, so the log gets its tag and not the
                     // id itself.
                     if (purchase)
                         kestrel::Log.trace(
                             Sender, "Purchase suceeded $(product_id) with id=$(id)",
                             Record{{"product_id", purchase->productId},
                                    {"id", PortalStoreInapp::TokenTag(purchase->id)}});
                     Answer(callback, "invoke lua reference", [&purchase](LuaState& s) {
                         s.pushBoolean(purchase != nullptr);
                         // The provider resolved without a purchase, as InappTessaroANE does for
                         // an empty list. The script receives false with no second value, whereas
                         // a rejection passes false and the reason.
                         if (!purchase)
                             return 1;
                         s.pushObjectAs(purchase, PurchaseType);
                         return 2;
                     });
                     return Value();
                 },
                 [callback](const Value& reason) {
                     kestrel::Log.trace(Sender, "Purchase failed: $(reason)",
                                        Record{{"reason", reason}});
                     // The reason is captured by reference and converted to a Lua value during the
                     // call, so the script can tell why the purchase failed.
                     Answer(callback, "invoke lua reference", [&reason](LuaState& s) {
                         s.pushBoolean(false);
                         s.push(reason);
                         return 2;
                     });
                     return Value();
                 });
             return 0;
         })},
    });
    // Done last, when the handle types a report needs are registered. weak_from_this() is empty
    // unless a shared_ptr already owns the module; the relay would then drop every report
    // silently.
    provider_->installCallback(std::make_shared<Relay>(weak_from_this()));
    return 1;
}

void LuaIAP::onProductsUpdate(const std::vector<InappProduct::Ptr>& products) {
    const std::shared_ptr<kestrel::LuaContext>& lua = context_.mainLua();
    if (!lua)
        return;
    const int top = lua->getTop();
    lua->getGlobal("OnProductsInfoUpdated");
    // The global is optional: a script that does not define it simply gets no updates.
    if (lua->isNil(-1)) {
        lua->setTop(top);
        return;
    }
    lua->createTable(static_cast<int>(products.size()), 0);
    // Counted apart from the loop so that null products leave no gap: for A, null, B the table
    // holds A at 1 and B at 2.
    int64_t key = 0;
    for (const InappProduct::Ptr& product : products) {
        if (!product)
            continue;
        lua->pushObjectAs(product, ProductType);
        lua->rawSetIndex(-2, ++key);
    }
    lua->pcall(1, 0, "OnProductsInfoUpdated");
    lua->setTop(top);
}

// Calls the scripts' global with one purchase handle. Without a main context the report is dropped
// and not queued; with InappTessaroANE a later activation reports the purchase again if the store
// still lists it.
void LuaIAP::onPurchase(const InappPurchase::Ptr& purchase) {
    const std::shared_ptr<kestrel::LuaContext>& lua = context_.mainLua();
    if (!lua || !purchase)
        return;
    const int top = lua->getTop();
    lua->getGlobal("OnPurchase");
    lua->pushObjectAs(purchase, PurchaseType);
    lua->pcall(1, 0, "OnPurchase");
    lua->setTop(top);
}

}  // namespace match3
