/*
 * Talks to the Y8 portal through page calls and keeps the player's state on top of them.
 * Y8Connection sends the calls and converts player answers, while Y8Manager caches the profile and
 * lets callers share a running query. Y8FriendsProvider goes through the installed manager and
 * passes the friends it gets to AuthService. InitializeInstance has to run before the provider can
 * succeed, and a profile must be cached before an account can count as connected.
 */
#include "match3/service/y8/Y8Connection.h"

#include "error/Error.h"
#include "log/Logger.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/social/PageAnswer.h"
#include "match3/service/user/UserState.h"

namespace match3 {

using kestrel::Log;
using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;

Y8Connection& Y8Connection::Instance() {
    static Y8Connection connection;
    return connection;
}

std::shared_ptr<Y8Profile> Y8Connection::ReadProfile(const std::string& call, const Value& answer) {
    // The application id, token and user id are required; the name and photo may be absent.
    PageAnswer a(call, answer);
    return std::make_shared<Y8Profile>(a.text("app_id"), a.text("auth_token"), a.text("user_id"),
                                       a.optionalText("name"), a.optionalText("photo_large"));
}

PromisePtr Y8Connection::askProfile(const std::string& call) {
    // The call name is captured by value because the handler runs after this function has
    // returned, and errors need the name.
    return PageAnswer::Invoke(call)->then(
        [call](const Value& answer) { return Value(ReadProfile(call, answer)); });
}

PromisePtr Y8Connection::login() {
    return askProfile("y8_login_player");
}

PromisePtr Y8Connection::queryProfile() {
    return askProfile("y8_get_player");
}

PromisePtr Y8Connection::query_friends() {
    return PageAnswer::Invoke("y8_query_friends");
}

namespace {
std::unique_ptr<Y8Manager>& Installed() {
    static std::unique_ptr<Y8Manager> manager;
    return manager;
}
}  // namespace

void Y8Manager::InitializeInstance(Y8Connection* connection) {
    // A second call replaces and destroys the earlier manager; answers still on their way to it
    // then find its alive flag expired.
    Installed() = std::make_unique<Y8Manager>(connection);
}

Y8Manager* Y8Manager::Instance() {
    return Installed().get();
}

Y8Manager::Y8Manager(Y8Connection* connection) : connection_(connection) {
    // A manager without a connection is valid but unavailable, and it must not query, since
    // connection() would throw.
    if (!connection_)
        return;
    connection_->set_listener(this);
    queryProfile()->then([](const Value& profile) {
        // A failed query arrives here as null, since queryProfile has already handled the error,
        // so the trace then shows null.
        const auto p = profile.objectAs<Y8Profile>();
        Log.trace("y8", "Profile updated: $(r)",
                  Record{{"r", p ? Value(p->describe()) : Value(nullptr)}});
        return Value();
    });
}

Y8Connection& Y8Manager::connection() const {
    if (!connection_)
        throw kestrel::Error("no y8 connection");
    return *connection_;
}

PromisePtr Y8Manager::queryProfile() {
    // The order is cached profile, then running query, then a new one. A failure clears the
    // running query without filling the cache, so the next call asks the page again.
    if (profile_)
        return Promise::Resolve(Value(profile_));
    if (profileQuery_)
        return profileQuery_;
    // The handlers hold a raw this, which may be gone when the page answers. The weak pointer
    // expires with the manager, so members are touched only while it exists.
    std::weak_ptr<bool> alive = alive_;
    profileQuery_ = connection().queryProfile()->then(
        [this, alive](const Value& profile) {
            if (!alive.expired()) {
                profile_ = profile.objectAs<Y8Profile>();
                profileQuery_.reset();
            }
            return profile;
        },
        [this, alive](const Value& err) {
            Log.warning("y8manager", "Failed to fetch profile: $(err)", Record{{"err", err}});
            if (!alive.expired())
                profileQuery_.reset();
            return Value(nullptr);
        });
    return profileQuery_;
}

// Unlike queryProfile this neither consults the cache nor shares a running call: each login asks
// the page, and its profile replaces the cached one.
PromisePtr Y8Manager::login() {
    std::weak_ptr<bool> alive = alive_;
    return connection().login()->then([this, alive](const Value& profile) {
        if (!alive.expired())
            profile_ = profile.objectAs<Y8Profile>();
        return profile;
    });
}

PromisePtr Y8Manager::queryFriends() {
    if (friendsQuery_)
        return friendsQuery_;
    std::weak_ptr<bool> alive = alive_;
    // Both outcomes clear the shared promise; if one did not, later callers would keep getting
    // that old result.
    const auto clear = [this, alive] {
        if (!alive.expired())
            friendsQuery_.reset();
    };
    friendsQuery_ = connection().query_friends()->then(
        [clear](const Value& friends) {
            clear();
            return friends;
        },
        [clear](const Value& err) {
            clear();
            // Returning a rejected promise keeps the failure visible to the callers, where
            // queryProfile turns it into null.
            return Value(Promise::Reject(err));
        });
    return friendsQuery_;
}

bool Y8Manager::isConnected(const UserState* current) const {
    return connection_ && profile_ && current && profile_->matchesUserInfo(current->info);
}

PromisePtr Y8FriendsProvider::query_friend_uids() {
    Y8Manager* manager = Y8Manager::Instance();
    if (!manager || !manager->isAvailable())
        return Promise::Reject("no y8");
    // An unset callback counts as no current user, which isConnected answers with false.
    const std::shared_ptr<UserState> user = currentUser_ ? currentUser_() : nullptr;
    if (!manager->isConnected(user.get()))
        return Promise::Reject("y8 not connected");
    // Capturing the service and not this keeps the handler independent of the provider's lifetime;
    // the service must outlive the query.
    AuthService* auth = &auth_;
    return manager->queryFriends()->then([auth](const Value& friends) -> Value {
        if (!friends.isArray())
            throw kestrel::Error("y8_query_friends: the page gave no array of friends");
        Log.info("friends", "got friends array: $(list)", Record{{"list", friends}});
        return Value(auth->resolveY8Players(*friends.asArray()));
    });
}

}  // namespace match3
