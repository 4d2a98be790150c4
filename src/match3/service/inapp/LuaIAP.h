#pragma once
// The Lua module "core.game.iap": the scripts' door to the host's purchase provider (taken
// from the host session at creation; the dummy provider where there is none). Products and
// purchases reach Lua as handles of the types "InappProduct" and "InappPurchase"; lists as
// arrays 1..n in the provider's order. The module adds no rules: crediting, pending purchases
// and consuming are the scripts' work.
//
// QueryProducts, QueryPurchases and Purchase keep their callback (on the calling context's
// main state) until the provider's promise settles and call it then, protected; a callback
// whose Lua context was disposed meanwhile (a reload) is dropped. Every load installs the
// module as the provider's callback, so purchases the provider learns of by itself reach the
// global OnPurchase of the game context's current main state, looked up at each call.
//
// Bad arguments raise Lua errors at the call: ids that are neither a table nor nil, an id
// that is no text (named by its index), a callback that is no function, and a Purchase whose
// first argument is no product ("expected value of type InappProduct but got <type>").

#include <memory>

#include "lua/LuaInterfaces.h"
#include "match3/service/inapp/Inapp.h"

namespace kestrel {
class ApplicationContext;
}

namespace match3 {

class GameModel;

class LuaIAP : public kestrel::ILuaCModule,
               public InappCallback,
               public std::enable_shared_from_this<LuaIAP> {
public:
    static constexpr const char* Name = "core.game.iap";
    static constexpr const char* ProductType = "InappProduct";
    static constexpr const char* PurchaseType = "InappPurchase";
    static constexpr const char* Sender = "iap";

    // The hub is part of every module maker's contract; purchases need nothing of it.
    LuaIAP(kestrel::ApplicationContext& context, GameModel* model);

    int load(kestrel::LuaState& lua) override;
    void onProductsUpdate(const std::vector<InappProduct::Ptr>& products) override;
    void onPurchase(const InappPurchase::Ptr& purchase) override;

private:
    kestrel::ApplicationContext& context_;
    std::shared_ptr<Inapp> provider_;
};

}  // namespace match3
