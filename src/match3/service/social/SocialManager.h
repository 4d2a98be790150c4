#pragma once
// The process-wide front of one portal's connection (VK, OK): the cached own profile, one
// shared profile query and one shared friends query, whether the current account is the
// portal's player, and the page's purchase notices passed to the scripts while a game model
// with a current account is bound. The portal's manager derives from it (CRTP) and names its
// connection, listener and profile types and its texts in a traits struct:
//   Connection, Listener, Profile, UserProvider
//   LogTag ("vk"), NoConnection ("no vk connection"), PurchasesCallback (the Lua global),
//   FailureSender (the sender of the profile query's failure warning, or null for none),
//   and `static const UserProvider* Provider(const UserState&, appId)`.
//
// Operations that need the connection raise Traits::NoConnection without one.

#include <memory>
#include <string>
#include <utility>

#include "data/Value.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "lua/LuaContext.h"
#include "match3/service/user/IGameModel.h"
#include "match3/service/user/UserState.h"
#include "promise/Promise.h"

namespace match3 {

template <class Derived, class Traits>
class SocialManager : public Traits::Listener {
public:
    using Connection = typename Traits::Connection;
    using Profile = typename Traits::Profile;

    // Makes the process-wide manager for the connection (or none); with a connection it
    // listens to it and starts a profile query at once.
    static void InitializeInstance(std::shared_ptr<Connection> connection) {
        Slot() = std::make_unique<Derived>(std::move(connection));
    }
    // Null before InitializeInstance.
    static Derived* Instance() { return Slot().get(); }
    static void ResetForTesting() { Slot().reset(); }

    explicit SocialManager(std::shared_ptr<Connection> connection)
        : connection_(std::move(connection)) {}
    ~SocialManager() override {
        *self_ = nullptr;
        if (connection_)
            connection_->set_listener(nullptr);
    }
    SocialManager(const SocialManager&) = delete;
    SocialManager& operator=(const SocialManager&) = delete;

    // The model whose scripts hear of purchases; it unbinds itself (null) before it goes.
    void bind_game_model(IGameModel* model) { model_ = model; }
    IGameModel* boundModel() const { return model_; }

    bool isAvailable() const { return connection_ != nullptr; }

    // The own profile, or null when the query failed or the connection had none. While a
    // query runs, every caller shares it.
    kestrel::PromisePtr queryProfile() {
        Connection& portal = connection();
        if (profile_)
            return kestrel::Promise::Resolve(kestrel::Value(profile_));
        if (pendingProfile_)
            return pendingProfile_;
        const std::weak_ptr<SocialManager*> self = self_;
        pendingProfile_ = portal.query_profile()->then(
            [self](const kestrel::Value& result) {
                if (const auto manager = self.lock(); manager && *manager) {
                    (*manager)->profile_ = result.objectAs<Profile>();
                    (*manager)->pendingProfile_.reset();
                }
                return result.objectAs<Profile>() ? result : kestrel::Value(nullptr);
            },
            [self](const kestrel::Value& reason) {
                // The flows take null as no profile; the reason is logged where the portal
                // wants it.
                if constexpr (Traits::FailureSender != nullptr)
                    kestrel::Log.warning(Traits::FailureSender, "Failed to fetch profile: $(err)",
                                         kestrel::Record{{"err", reason}});
                if (const auto manager = self.lock(); manager && *manager)
                    (*manager)->pendingProfile_.reset();
                return kestrel::Value(nullptr);
            });
        return pendingProfile_;
    }
    typename Profile::Ptr getCurrentProfile() const { return profile_; }

    kestrel::PromisePtr login() {
        const std::weak_ptr<SocialManager*> self = self_;
        return connection().login()->then([self](const kestrel::Value& result) {
            if (const auto manager = self.lock(); manager && *manager)
                (*manager)->profile_ = result.objectAs<Profile>();
            return result;
        });
    }
    // Drops the cached profile; false without a connection.
    bool logout() {
        profile_.reset();
        return connection_ ? connection_->logout() : false;
    }

    // The friends list; while a query runs, every caller shares it.
    kestrel::PromisePtr queryFriends() {
        Connection& portal = connection();
        if (pendingFriends_)
            return pendingFriends_;
        const std::weak_ptr<SocialManager*> self = self_;
        const auto clear = [self]() {
            if (const auto manager = self.lock(); manager && *manager)
                (*manager)->pendingFriends_.reset();
        };
        pendingFriends_ = portal.query_friends()->then(
            [clear](const kestrel::Value& friends) {
                clear();
                return friends;
            },
            [clear](const kestrel::Value& reason) {
                clear();
                return kestrel::Value(kestrel::Promise::Reject(reason));
            });
        return pendingFriends_;
    }
    kestrel::PromisePtr inviteFriends(const kestrel::ValueArray& preselect) {
        return connection().invite_friends(preselect);
    }

    // Whether the model's current account has this portal's provider for the running
    // application with the player's id.
    bool isConnected(IGameModel& model) const {
        const auto* app = Traits::AppInfo::Instance();
        const UserState* user = model.currentUser();
        if (!connection_ || !user || !app || !profile_)
            return false;
        const auto* provider = Traits::Provider(*user, app->app_id);
        return provider && provider->uid == profile_->user_id && provider->appid == app->app_id;
    }

    void on_purchases_updated() override {
        if (!model_ || !model_->currentUser())
            return;
        kestrel::LuaContext* lua = model_->lua();
        if (!lua)
            return;
        const int top = lua->getTop();
        lua->getGlobal(Traits::PurchasesCallback);
        lua->pcall(0, 0, Traits::PurchasesCallback);
        lua->setTop(top);
    }

protected:
    // Called by the derived constructor, once the manager is whole (the connection may call
    // its listener at once): with a connection, listens to it and starts a profile query.
    void startListening() {
        if (!connection_)
            return;
        connection_->set_listener(this);
        // The outcome without the login material: a profile may carry an auth key.
        queryProfile()->then([](const kestrel::Value& r) {
            const auto profile = r.objectAs<Profile>();
            kestrel::Log.trace(
                Traits::LogTag, "Profile updated: $(r)",
                kestrel::Record{{"r", profile ? profile->logValue() : kestrel::Value(nullptr)}});
            return kestrel::Value();
        });
    }
    Connection& connection() const {
        if (!connection_)
            throw kestrel::Error(Traits::NoConnection);
        return *connection_;
    }
    // The manager behind a weak handle of a settling query, or null once it is gone.
    static Derived* Alive(const std::weak_ptr<SocialManager*>& self) {
        const auto manager = self.lock();
        return manager && *manager ? static_cast<Derived*>(*manager) : nullptr;
    }
    std::weak_ptr<SocialManager*> weakSelf() const { return self_; }

    std::shared_ptr<Connection> connection_;
    typename Profile::Ptr profile_;

private:
    static std::unique_ptr<Derived>& Slot() {
        static std::unique_ptr<Derived> instance;
        return instance;
    }

    kestrel::PromisePtr pendingProfile_;
    kestrel::PromisePtr pendingFriends_;
    IGameModel* model_ = nullptr;
    // Cleared when the manager goes, so that a query settling later does not reach it.
    std::shared_ptr<SocialManager*> self_ = std::make_shared<SocialManager*>(this);
};

}  // namespace match3
