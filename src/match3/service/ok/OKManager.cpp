/*
 * Keeps the run's one manager, which caches the own OK profile, shares requests in flight and
 * passes purchase notices to the scripts. Construction registers it as the connection's listener
 * and starts a profile query; isConnected stays false until a profile is cached and matches the
 * model's account. Callers that overlap get the same pending promise, and its handlers clear it on
 * either outcome so that a later call can ask again. These handlers hold a weak handle, since an
 * answer may come after the manager is gone.
 */
#include "match3/service/ok/OKManager.h"

#include "error/Error.h"
#include "log/Logger.h"
#include "lua/LuaContext.h"
#include "match3/service/ok/OKAppInfo.h"
#include "match3/service/user/IGameModel.h"
#include "match3/service/user/UserProviderOK.h"
#include "match3/service/user/UserState.h"

namespace match3 {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;

namespace {

std::unique_ptr<OKManager>& Slot() {
    static std::unique_ptr<OKManager> instance;
    return instance;
}

// Goes through the profile's logValue to keep the auth material out of the log; a result that is
// no profile logs as null.
Value profileLogValue(const Value& result) {
    const auto profile = result.objectAs<OKOwnProfile>();
    return profile ? profile->logValue() : Value(nullptr);
}

}  // namespace

void OKManager::InitializeInstance(std::shared_ptr<IOKConnection> connection) {
    Slot() = std::make_unique<OKManager>(std::move(connection));
}

OKManager* OKManager::Instance() {
    return Slot().get();
}

void OKManager::ResetForTesting() {
    Slot().reset();
}

OKManager::OKManager(std::shared_ptr<IOKConnection> connection)
    : connection_(std::move(connection)) {
    // A manager without a connection is allowed, but queryProfile would raise and make the
    // constructor throw, so it is not called.
    if (!connection_)
        return;
    connection_->set_listener(this);
    queryProfile()->then([](const Value& r) {
        kestrel::Log.trace("ok", "Profile updated: $(r)", Record{{"r", profileLogValue(r)}});
        return Value();
    });
}

OKManager::~OKManager() {
    *self_ = nullptr;
    // The connection is shared and may outlive the manager, so it must not keep a pointer to this
    // listener.
    if (connection_)
        connection_->set_listener(nullptr);
}

IOKConnection& OKManager::connection() const {
    if (!connection_)
        throw kestrel::Error("no ok connection");
    return *connection_;
}

PromisePtr OKManager::queryProfile() {
    IOKConnection& ok = connection();
    if (profile_)
        return Promise::Resolve(Value(profile_));
    if (pendingProfile_)
        return pendingProfile_;
    const std::weak_ptr<OKManager*> self = self_;
    pendingProfile_ = ok.query_profile()->then(
        [self](const Value& result) {
            if (const auto manager = self.lock(); manager && *manager) {
                (*manager)->profile_ = result.objectAs<OKOwnProfile>();
                (*manager)->pendingProfile_.reset();
            }
            // A result that is no profile gives null, just as a failure does, so callers have one
            // case to test.
            return result.objectAs<OKOwnProfile>() ? result : Value(nullptr);
        },
        [self](const Value&) {
            // The failure is not passed on: the flows treat null as no OK profile.
            if (const auto manager = self.lock(); manager && *manager)
                (*manager)->pendingProfile_.reset();
            return Value(nullptr);
        });
    return pendingProfile_;
}

PromisePtr OKManager::login() {
    const std::weak_ptr<OKManager*> self = self_;
    return connection().login()->then([self](const Value& result) {
        // The login result replaces the cached profile, and a result that is no profile empties
        // the cache.
        if (const auto manager = self.lock(); manager && *manager)
            (*manager)->profile_ = result.objectAs<OKOwnProfile>();
        return result;
    });
}

bool OKManager::logout() {
    // The cache is emptied whatever the connection answers, so isConnected is false afterwards
    // even where logout returns false, as on the portal page.
    profile_.reset();
    return connection_ ? connection_->logout() : false;
}

PromisePtr OKManager::queryFriends() {
    IOKConnection& ok = connection();
    if (pendingFriends_)
        return pendingFriends_;
    const std::weak_ptr<OKManager*> self = self_;
    const auto clear = [self]() {
        if (const auto manager = self.lock(); manager && *manager)
            (*manager)->pendingFriends_.reset();
    };
    pendingFriends_ = ok.query_friends()->then(
        [clear](const Value& friends) {
            clear();
            return friends;
        },
        [clear](const Value& reason) {
            clear();
            // The rejected promise keeps the failure a failure; returning the reason itself would
            // resolve the friends query with it.
            return Value(Promise::Reject(reason));
        });
    return pendingFriends_;
}

PromisePtr OKManager::inviteFriends(const kestrel::ValueArray& preselect) {
    return connection().invite_friends(preselect);
}

bool OKManager::isConnected(IGameModel& model) const {
    const OKAppInfo* app = OKAppInfo::Instance();
    const UserState* user = model.currentUser();
    if (!connection_ || !user || !app || !profile_)
        return false;
    // The account must be linked to the very user of the cached profile: a link to uid 5 while the
    // profile is of user 7 is not connected.
    const UserProviderOK* provider = user->info.getOKProvider(app->app_id);
    return provider && provider->uid == profile_->user_id && provider->appid == app->app_id;
}

void OKManager::on_purchases_updated() {
    if (!model_ || !model_->currentUser())
        return;
    kestrel::LuaContext* lua = model_->lua();
    if (!lua)
        return;
    // Restoring the height drops whatever the call leaves on the Lua stack, such as an error
    // value, so repeated notices cannot make it grow.
    const int top = lua->getTop();
    lua->getGlobal("OnOKUpdatePurchases");
    lua->pcall(0, 0, "OnOKUpdatePurchases");
    lua->setTop(top);
}

}  // namespace match3
