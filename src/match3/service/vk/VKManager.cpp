#include "match3/service/vk/VKManager.h"

#include "error/Error.h"
#include "log/Logger.h"
#include "lua/LuaContext.h"
#include "match3/service/user/IGameModel.h"
#include "match3/service/user/UserProviderVK.h"
#include "match3/service/user/UserState.h"
#include "match3/service/vk/VKAppInfo.h"

namespace match3 {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;

namespace {

std::unique_ptr<VKManager>& Slot() {
    static std::unique_ptr<VKManager> instance;
    return instance;
}

Value profileLogValue(const Value& result) {
    const auto profile = result.objectAs<VKOwnProfile>();
    return profile ? profile->logValue() : Value(nullptr);
}

}  // namespace

void VKManager::InitializeInstance(std::shared_ptr<IVKConnection> connection) {
    Slot() = std::make_unique<VKManager>(std::move(connection));
}

VKManager* VKManager::Instance() {
    return Slot().get();
}

void VKManager::ResetForTesting() {
    Slot().reset();
}

VKManager::VKManager(std::shared_ptr<IVKConnection> connection)
    : connection_(std::move(connection)) {
    if (!connection_)
        return;
    connection_->set_listener(this);
    // The outcome without the login material: the profile carries the auth key.
    queryProfile()->then([](const Value& r) {
        kestrel::Log.trace("vk", "Profile updated: $(r)", Record{{"r", profileLogValue(r)}});
        return Value();
    });
}

VKManager::~VKManager() {
    *self_ = nullptr;
    if (connection_)
        connection_->set_listener(nullptr);
}

IVKConnection& VKManager::connection() const {
    if (!connection_)
        throw kestrel::Error("no vk connection");
    return *connection_;
}

PromisePtr VKManager::queryProfile() {
    IVKConnection& vk = connection();
    if (profile_)
        return Promise::Resolve(Value(profile_));
    if (pendingProfile_)
        return pendingProfile_;
    const std::weak_ptr<VKManager*> self = self_;
    pendingProfile_ = vk.query_profile()->then(
        [self](const Value& result) {
            if (const auto manager = self.lock(); manager && *manager) {
                (*manager)->profile_ = result.objectAs<VKOwnProfile>();
                (*manager)->pendingProfile_.reset();
            }
            return result.objectAs<VKOwnProfile>() ? result : Value(nullptr);
        },
        [self](const Value& reason) {
            kestrel::Log.warning("vkmanager", "Failed to fetch profile: $(err)",
                                 Record{{"err", reason}});
            if (const auto manager = self.lock(); manager && *manager)
                (*manager)->pendingProfile_.reset();
            return Value(nullptr);
        });
    return pendingProfile_;
}

PromisePtr VKManager::login() {
    const std::weak_ptr<VKManager*> self = self_;
    return connection().login()->then([self](const Value& result) {
        if (const auto manager = self.lock(); manager && *manager)
            (*manager)->profile_ = result.objectAs<VKOwnProfile>();
        return result;
    });
}

bool VKManager::logout() {
    profile_.reset();
    return connection_ ? connection_->logout() : false;
}

PromisePtr VKManager::queryFriends() {
    IVKConnection& vk = connection();
    if (pendingFriends_)
        return pendingFriends_;
    const std::weak_ptr<VKManager*> self = self_;
    const auto clear = [self]() {
        if (const auto manager = self.lock(); manager && *manager)
            (*manager)->pendingFriends_.reset();
    };
    pendingFriends_ = vk.query_friends()->then(
        [clear](const Value& friends) {
            clear();
            return friends;
        },
        [clear](const Value& reason) {
            clear();
            return Value(Promise::Reject(reason));
        });
    return pendingFriends_;
}

PromisePtr VKManager::inviteFriends(const kestrel::ValueArray& preselect) {
    return connection().invite_friends(preselect);
}

bool VKManager::isConnected(IGameModel& model) const {
    const VKAppInfo* app = VKAppInfo::Instance();
    const UserState* user = model.currentUser();
    if (!connection_ || !user || !app || !profile_)
        return false;
    const UserProviderVK* provider = user->info.getVKProvider(app->app_id);
    return provider && provider->uid == profile_->user_id;
}

bool VKManager::hasPermission(const std::string& name) const {
    return profile_ && profile_->isGranted(name);
}

PromisePtr VKManager::requestPermission(const std::string& name) {
    IVKConnection& vk = connection();
    if (hasPermission(name))
        return Promise::Resolve(Value(true));
    const std::weak_ptr<VKManager*> self = self_;
    const auto requery = [self, name](const Value&) -> Value {
        const auto manager = self.lock();
        if (!manager || !*manager)
            return Value(Promise::Reject(Value::error(kestrel::Error("the vk manager is gone"))));
        return Value((*manager)->connection().query_profile()->then([self, name](const Value& p) {
            const auto again = self.lock();
            if (!again || !*again)
                return Value(false);
            (*again)->profile_ = p.objectAs<VKOwnProfile>();
            return Value((*again)->hasPermission(name));
        }));
    };
    return vk.request_permission(name)->then(requery, requery);
}

void VKManager::on_purchases_updated() {
    if (!model_ || !model_->currentUser())
        return;
    kestrel::LuaContext* lua = model_->lua();
    if (!lua)
        return;
    const int top = lua->getTop();
    lua->getGlobal("OnVKUpdatePurchases");
    lua->pcall(0, 0, "OnVKUpdatePurchases");
    lua->setTop(top);
}

}  // namespace match3
