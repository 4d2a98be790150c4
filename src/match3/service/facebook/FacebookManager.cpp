/*
 * Holds one manager in a process-wide slot and routes profile, friends, login and permission
 * requests through it to the connection it was given. The profile cache is written from two sides:
 * by the callbacks of the manager's own calls, and by onProfileUpdated when the connection reports
 * a profile. The permission look-ups and isConnected answer from that cache without asking the
 * connection. A promise may settle after the manager is gone, so callbacks that touch members hold
 * a copy of alive_ and test it first.
 */
#include "match3/service/facebook/FacebookManager.h"

#include "error/Error.h"
#include "match3/service/facebook/FacebookAppInfo.h"
#include "match3/service/facebook/FacebookOwnProfile.h"
#include "match3/service/user/UserProviderFacebook.h"
#include "match3/service/user/UserState.h"

namespace match3 {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Value;

namespace {

// A function-local static is built on first use, so the slot does not depend on the initialization
// order of other source files.
std::unique_ptr<FacebookManager>& Slot() {
    static std::unique_ptr<FacebookManager> manager;
    return manager;
}

}  // namespace

void FacebookManager::InitializeInstance(std::shared_ptr<IFacebookConnection> connection) {
    // The old manager stops listening before the new one starts, so that a connection they
    // share keeps reporting to the new one.
    Slot().reset();
    Slot() = std::make_unique<FacebookManager>(std::move(connection));
}

FacebookManager* FacebookManager::Instance() {
    // The slot keeps ownership; the pointer dangles once InitializeInstance or ResetInstance
    // replaces the manager, so fetch it anew rather than storing it.
    return Slot().get();
}

void FacebookManager::ResetInstance() {
    Slot().reset();
}

FacebookManager::FacebookManager(std::shared_ptr<IFacebookConnection> connection)
    : connection_(std::move(connection)) {
    if (connection_)
        connection_->listen(this);
}

FacebookManager::~FacebookManager() {
    *alive_ = false;
    // The connection is shared and may outlive the manager, so it must drop its plain pointer to
    // this listener here.
    if (connection_)
        connection_->listen(nullptr);
}

IFacebookConnection& FacebookManager::connection() const {
    // Raises directly instead of returning a rejected promise, so callers of the operations that
    // use it must expect an exception as well as a rejection.
    if (!connection_)
        throw kestrel::Error(NoConnection);
    return *connection_;
}

PromisePtr FacebookManager::queryProfile() {
    IFacebookConnection& conn = connection();
    if (profile_)
        return Promise::Resolve(Value(profile_));
    // Calls made while a query runs get the same promise. Both callbacks clear the member, so
    // after an empty or failed answer the next call asks the connection again.
    if (!pendingProfile_) {
        std::shared_ptr<bool> alive = alive_;
        pendingProfile_ = conn.queryProfile()->then(
            [this, alive](const Value& value) {
                // Converted outside the alive test because the caller still receives the profile
                // when the manager is gone; only the cache write is skipped.
                auto profile = value.objectAs<FacebookOwnProfile>();
                if (*alive) {
                    profile_ = profile;
                    pendingProfile_.reset();
                }
                return Value(profile);
            },
            [this, alive](const Value&) {
                // A failed query is an empty answer; the cache stays as it was.
                if (*alive)
                    pendingProfile_.reset();
                return Value(nullptr);
            });
    }
    return pendingProfile_;
}

const FacebookPermissions* FacebookManager::getPermissions() const {
    return profile_ ? &profile_->permissions : nullptr;
}

const FacebookPermissionStatus& FacebookManager::getPermissionStatus(
    const std::string& name) const {
    return profile_ ? profile_->permissions.get(name) : FacebookPermissionStatus::NotGranted;
}

PromisePtr FacebookManager::login() {
    std::shared_ptr<bool> alive = alive_;
    return connection().login()->then([this, alive](const Value& value) {
        auto profile = value.objectAs<FacebookOwnProfile>();
        if (*alive)
            profile_ = profile;
        return Value(profile);
    });
}

void FacebookManager::logout() {
    // Works without a connection, and the cache is dropped whatever the connection's logout
    // returns.
    if (connection_)
        connection_->logout();
    profile_.reset();
}

PromisePtr FacebookManager::queryFriends() {
    IFacebookConnection& conn = connection();
    if (!pendingFriends_) {
        std::shared_ptr<bool> alive = alive_;
        auto clear = [this, alive] {
            if (*alive)
                pendingFriends_.reset();
        };
        pendingFriends_ = conn.queryFriends()->then(
            [clear](const Value& list) {
                clear();
                return list;
            },
            [clear](const Value& reason) {
                clear();
                // Returning the bare reason would turn the failure into a success carrying it; a
                // rejected promise keeps the result a failure.
                return Value(Promise::Reject(reason));
            });
    }
    return pendingFriends_;
}

PromisePtr FacebookManager::inviteFriends(const std::vector<std::string>& preselect) {
    return connection().inviteFriends(preselect);
}

PromisePtr FacebookManager::requestPermission(const std::string& name) {
    IFacebookConnection& conn = connection();
    // The reference stays valid even if profile_ is replaced, because it points to one of the
    // static status objects, not into the profile.
    const FacebookPermissionStatus& status = getPermissionStatus(name);
    if (&status == &FacebookPermissionStatus::Granted)
        return Promise::Resolve(Value(true));
    // A name missing from the profile reads as NotGranted and gives false, a first request;
    // Declined or Expired gives true.
    const bool rerequest = &status != &FacebookPermissionStatus::NotGranted;
    std::shared_ptr<bool> alive = alive_;
    return conn.loginWithPermissions({name}, rerequest)
        ->then([this, alive, name](const Value& value) {
            auto profile = value.objectAs<FacebookOwnProfile>();
            if (*alive)
                profile_ = profile;
            // A login that yields no profile resolves with false rather than failing.
            return Value(profile && profile->permissions.isGranted(name));
        });
}

void FacebookManager::onProfileUpdated(const std::shared_ptr<FacebookOwnProfile>& profile) {
    profile_ = profile;
}

bool FacebookManager::isLinked(const UserState* user) const {
    return FacebookAppInfo::Instance() && user && user->info.hasFacebookProvider();
}

bool FacebookManager::isConnected(const UserState* user) const {
    const FacebookAppInfo* app = FacebookAppInfo::Instance();
    if (!connection_ || !user || !app || !profile_)
        return false;
    // The identity is looked up by application id first, so the uids compared belong to the same
    // application.
    const UserProviderFacebook* provider = user->info.getFacebookProvider(app->get_appid());
    return provider && provider->uid == profile_->uid;
}

}  // namespace match3
