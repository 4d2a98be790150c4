/*
 * Connects the game to the MY portal page for the profile, friends, posts, notifications, products
 * and purchases. Requests go to the page as named calls, and continuations turn the answers into
 * game values. query_profile stores an authorization token in the shared State, and the
 * notification and purchase service calls read it from there, so it should settle before them. A
 * purchase has two stages: the page completes the payment, then Lookup polls the purchase service
 * until the bought item shows up or the waits run out.
 */
#include "match3/service/my/MYConnection.h"

#include "error/Error.h"
#include "log/Logger.h"
#include "lua/LuaContext.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/inapp/InappService.h"
#include "match3/service/inapp/PurchaseLookup.h"
#include "match3/service/jsapi/JSApi.h"
#include "match3/service/push/PushSettings.h"
#include "match3/service/social/PageAnswer.h"
#include "match3/service/user/IGameModel.h"
#include "match3/service/user/UserInfo.h"
#include "match3/service/user/UserProviderMY.h"
#include "match3/service/user/UserState.h"

namespace match3 {

using kestrel::Log;
using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;

namespace {

std::unique_ptr<MYAppInfo>& InstalledInfo() {
    static std::unique_ptr<MYAppInfo> info;
    return info;
}
std::unique_ptr<MYConnection>& InstalledConnection() {
    static std::unique_ptr<MYConnection> connection;
    return connection;
}

PromisePtr Refused(const std::string& message) {
    return Promise::Reject(Value::error(kestrel::Error(message)));
}

}  // namespace

const MYAppInfo* MYAppInfo::Instance() {
    return InstalledInfo().get();
}

void MYAppInfo::SetInstance(std::unique_ptr<MYAppInfo> info) {
    InstalledInfo() = std::move(info);
}

// Throws before SetInstance when the settings are no record or "app-id" is no text, so a bad
// parameter leaves an info installed earlier in place. A numeric id is refused as well.
void MYAppInfo::Initialize(const Value& settings) {
    const Value* id = settings.isRecord() ? settings.asRecord()->find("app-id") : nullptr;
    if (!id || !id->isString())
        throw kestrel::Error("page parameter my_app: no text \"app-id\"");
    SetInstance(std::make_unique<MYAppInfo>(id->asString()));
}

// User ids are compared only within the configured application: with no application, or no MY
// provider for it in the user info, the answer is false.
bool MYOwnProfile::matchesUserInfo(const UserInfo& info) const {
    const MYAppInfo* app = MYAppInfo::Instance();
    if (!app)
        return false;
    const UserProviderMY* provider = info.getMYProvider(app->app_id);
    return provider && provider->uid == user_id;
}

// The waits between purchase lookups, in the unit of WallClockDelay. One lookup comes before the
// first wait and one follows each wait, so these six entries give at most seven lookups and 13
// units of waiting.
const std::vector<double>& MYConnection::LookupWaits() {
    static const std::vector<double> waits{1, 1, 2, 3, 3, 3};
    return waits;
}

// A null bridge is allowed: the page callback is then not registered and the rest of the object is
// set up as usual.
MYConnection::MYConnection(JSApi* api) {
    if (!api)
        return;
    std::weak_ptr<State> weak = state_;
    api->expose("my_update_purchases", [this, weak](const ValueArray&) {
        if (weak.lock())
            onUpdatePurchases();
        return Value();
    });
}

MYConnection::~MYConnection() = default;

MYConnection* MYConnection::Instance() {
    return InstalledConnection().get();
}

void MYConnection::SetInstance(std::unique_ptr<MYConnection> connection) {
    InstalledConnection() = std::move(connection);
}

void MYConnection::bind_game_model(IGameModel* model, CurrentUser currentUser) {
    state_->model = model;
    state_->currentUser = std::move(currentUser);
}

// Runs the global Lua function OnMYUpdatePurchases without arguments or results. The page may call
// at any time, so nothing happens until a model is bound, a current user exists and the model has
// a Lua context.
void MYConnection::onUpdatePurchases() {
    IGameModel* model = state_->model;
    if (!model || !state_->currentUser || !state_->currentUser())
        return;
    kestrel::LuaContext* lua = model->lua();
    if (!lua)
        return;
    // The stack height is saved and restored around the call, so nothing the call leaves behind,
    // such as an error value, piles up on the Lua stack.
    const int top = lua->getTop();
    lua->getGlobal("OnMYUpdatePurchases");
    lua->pcall(0, 0, "OnMYUpdatePurchases");
    lua->setTop(top);
}

PromisePtr MYConnection::query_profile() {
    std::weak_ptr<State> weak = state_;
    return PageAnswer::Invoke("my_query_profile")->then([weak](const Value& answer) -> Value {
        const std::string call = "my_query_profile";
        PageAnswer a(call, answer);
        const MYAppInfo* app = MYAppInfo::Instance();
        if (!app)
            throw kestrel::Error(call + ": no MY application is configured");
        auto profile = std::make_shared<MYOwnProfile>();
        profile->user_id = a.text("user_id");
        // The parts are joined with "$" in this order: app id "12", signature "ab" and parameters
        // "x=1" give "12$ab$x=1". A missing signature or parameters text is an error, unlike the
        // name and photo below.
        profile->auth_token = app->app_id + "$" + a.text("auth_sig") + "$" + a.text("auth_params");
        profile->name = a.optionalText("name");
        profile->photo = a.optionalText("photo");
        // The token is kept for the later service calls. When the State is already gone, the
        // caller still gets the profile and nothing is stored.
        if (auto state = weak.lock())
            state->auth = profile->auth_token;
        return Value(profile);
    });
}

PromisePtr MYConnection::queryFriends() {
    return PageAnswer::Invoke("my_query_friends");
}

PromisePtr MYConnection::invite_friends() {
    return PageAnswer::Invoke("my_invite_friends")->then([](const Value& answer) -> Value {
        // An answer that is not text becomes null, which callers can tell from a list of ids.
        if (!answer.isString())
            return Value(nullptr);
        ValueArray ids;
        const std::string& text = answer.asString();
        size_t start = 0;
        // Splits at commas and keeps empty parts. For "12,34" the first round finds the comma at 2
        // and takes "12", the second starts at 3, finds no comma, takes "34" and ends the loop.
        while (true) {
            const size_t comma = text.find(',', start);
            ids.push_back(
                text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        return Value(std::move(ids));
    });
}

// Needs a settled query_profile, which sets the token; before that the promise rejects and the
// push settings are not touched.
PromisePtr MYConnection::install_notifications(bool others, bool game_completed) {
    if (!state_->auth)
        return Refused("install_notifications: no MY profile has been queried");
    return MYPush::Instance().configure_push(*state_->auth, others, game_completed);
}

// The caller gets no result, so both outcomes end here in the log, and the second handler keeps a
// failed post from staying an unhandled rejection.
void MYConnection::sharePost(const std::string& post_id) {
    PageAnswer::Invoke("my_make_post", {Value(post_id)})
        ->then(
            [post_id](const Value&) {
                Log.trace("mysocial", "Post $(post_id) successful", Record{{"post_id", post_id}});
                return Value();
            },
            [post_id](const Value& err) {
                Log.warning("mysocial", "Post $(post_id) failed: $(err)",
                            Record{{"post_id", post_id}, {"err", err}});
                return Value();
            });
}

// The ids passed in do not narrow the query: the page is called without arguments and its whole
// list is converted.
PromisePtr MYConnection::queryProducts(const std::vector<std::string>&) {
    return PageAnswer::Invoke("my_query_products")->then([](const Value& answer) -> Value {
        const std::string call = "my_query_products";
        if (!answer.isArray())
            throw kestrel::Error(call + ": the page gave no array of products");
        ValueArray products;
        for (const Value& entry : *answer.asArray()) {
            // A product without its required fields throws, which rejects the whole query instead
            // of leaving that product out. Only the price text and the offer id may be absent.
            PageAnswer a(call, entry);
            auto product = std::make_shared<InappProduct>(a.text("id"));
            product->withPrice(a.number("pay_amount"), a.number("price_mys"), Currency,
                               a.optionalText("price_string"));
            if (std::optional<std::string> offer = a.maybeText("offer_id"))
                product->withOfferID(*offer);
            products.push_back(Value(product));
        }
        return Value(std::move(products));
    });
}

// Passes the token as it stands, even when no profile has set it yet.
PromisePtr MYConnection::fetchPurchases() {
    return InappService::Instance().my_get_purchases(state_->auth);
}

PromisePtr MYConnection::consumePurchase(const InappPurchase::Ptr& purchase) {
    if (!purchase)
        return Refused("consumePurchase: no purchase given");
    // The id enters the ledger before the request goes out, so a Lookup running in the meantime
    // already works with the updated ledger.
    state_->ledger.started(purchase->id);
    return InappService::Instance().my_consume_purchase(state_->auth, purchase->id);
}

// The page is given the offer id, while the search afterwards goes by the product id. The page's
// answer is not read; it only marks the moment to start looking. If the page rejects, no lookup
// starts and the caller gets that rejection.
PromisePtr MYConnection::purchase(const InappProduct::Ptr& product) {
    if (!product)
        return Refused("purchase: no product given");
    // A strong reference, so the token and the ledger stay available through all the waits of the
    // lookup.
    std::shared_ptr<State> state = state_;
    const std::string productId = product->id;
    return PageAnswer::Invoke("my_purchase", {Value(product->offer_id)})
        ->then([state, productId](const Value&) {
            return Value(Promise::Create(
                [state, productId](const std::shared_ptr<kestrel::IPromiseResolver>& resolver) {
                    Lookup(state, productId, 0, resolver);
                }));
        });
}

// One polling step: asks for the purchases and either resolves with a match or hands over to next,
// which waits and calls Lookup with step + 1. The resolver is passed along the chain, so the
// caller's one promise settles at the end of it.
void MYConnection::Lookup(const std::shared_ptr<State>& state, std::string productId, size_t step,
                          const std::shared_ptr<kestrel::IPromiseResolver>& resolver) {
    const auto next = [state, productId, step, resolver] {
        const std::vector<double>& waits = LookupWaits();
        // step is also the index of the wait to use. At step 6 the waits are used up, so the
        // promise rejects although the page reported the payment as complete.
        if (step >= waits.size()) {
            resolver->reject(
                Value::error(kestrel::Error("purchase complete but unable to resolve")));
            return;
        }
        Promise::WallClockDelay(waits[step])
            ->then([state, productId, step, resolver](const Value&) {
                Lookup(state, productId, step + 1, resolver);
                return Value();
            });
    };
    InappService::Instance()
        .my_get_purchases(state->auth)
        ->then(
            [state, productId, resolver, next](const Value& list) {
                // The ledger takes part in the choice, so that a purchase whose consumption has
                // begun can be told from a new one.
                const Value found =
                    PurchaseLookup::FirstUnconsumed(list, productId, &state->ledger);
                if (found.objectAs<InappPurchase>())
                    resolver->resolve(found);
                else
                    next();
                return Value();
            },
            [next](const Value& err) {
                // A failed request counts as one lookup without a match: it is logged and uses up
                // a wait, so a short outage does not end the purchase.
                Log.warning("myiap", "Inapp resolve failed: $(err)", Record{{"err", err}});
                next();
                return Value();
            });
}

PromisePtr MYFriendsProvider::query_friend_uids() {
    MYConnection* connection = MYConnection::Instance();
    if (!connection)
        return Promise::Reject("no my");
    // The service is captured by address, so it must still exist when the page answers.
    AuthService* auth = &auth_;
    return connection->queryFriends()->then([auth](const Value& friends) -> Value {
        // queryFriends passes the page's answer on unchecked, so its shape is tested here before
        // asArray is used.
        if (!friends.isArray())
            throw kestrel::Error("my_query_friends: the page gave no array of friends");
        Log.info("friends", "got friends array: $(list)", Record{{"list", friends}});
        return Value(auth->resolveMYPlayers(*friends.asArray()));
    });
}

}  // namespace match3
