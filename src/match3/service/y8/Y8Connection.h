#pragma once
// The Y8 portal through the page: login, the player's profile, the friends who play. The
// process-wide manager holds the connection on the Y8 portal, caches the profile and shares
// the queries in flight; the friends provider maps the friends to game uids.

#include <functional>
#include <memory>

#include "match3/service/friends/IFriendsProvider.h"
#include "match3/service/y8/Y8Profile.h"
#include "promise/Promise.h"

namespace match3 {

class AuthService;
class IGameModel;
class UserState;

// The connection's listener; it has no operations.
class IY8Listener {
public:
    virtual ~IY8Listener() = default;
};

class Y8Connection {
public:
    static Y8Connection& Instance();

    // "y8_login_player" (with the portal's prompt) and "y8_get_player": a new Y8Profile.
    kestrel::PromisePtr login();
    kestrel::PromisePtr queryProfile();
    // "y8_query_friends", the answer unchanged.
    kestrel::PromisePtr query_friends();
    void set_listener(IY8Listener*) {}

    // The profile of a player answer of the call; raises naming the call and the field.
    static std::shared_ptr<Y8Profile> ReadProfile(const std::string& call,
                                                  const kestrel::Value& answer);

private:
    static kestrel::PromisePtr askProfile(const std::string& call);
};

class Y8Manager : public IY8Listener {
public:
    using CurrentUser = std::function<std::shared_ptr<UserState>()>;

    // Made once per run by the host session: with the connection on the Y8 portal, else none.
    // With a connection it starts a profile query at once.
    static void InitializeInstance(Y8Connection* connection);
    // Null before InitializeInstance.
    static Y8Manager* Instance();

    explicit Y8Manager(Y8Connection* connection);

    void bind_game_model(IGameModel&) {}
    bool isAvailable() const { return connection_ != nullptr; }
    const std::shared_ptr<Y8Profile>& getCurrentProfile() const { return profile_; }
    // The cached profile; else the one shared query, whose failure is logged and gives null.
    kestrel::PromisePtr queryProfile();
    // The connection's login; the profile is cached.
    kestrel::PromisePtr login();
    // The one friends query in flight, never cached.
    kestrel::PromisePtr queryFriends();
    // A connection, a cached profile, and it matches the current account.
    bool isConnected(const UserState* current) const;

private:
    // Raises "no y8 connection" without one.
    Y8Connection& connection() const;

    Y8Connection* connection_;
    std::shared_ptr<Y8Profile> profile_;
    kestrel::PromisePtr profileQuery_;
    kestrel::PromisePtr friendsQuery_;
    // Gone with the manager; the answers of its queries test it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class Y8FriendsProvider : public IFriendsProvider {
public:
    Y8FriendsProvider(Y8Manager::CurrentUser currentUser, AuthService& auth)
        : currentUser_(std::move(currentUser)), auth_(auth) {}
    // "no y8" without the manager, "y8 not connected" unless the account is connected;
    // else the friends' game uids.
    kestrel::PromisePtr query_friend_uids() override;

private:
    Y8Manager::CurrentUser currentUser_;
    AuthService& auth_;
};

}  // namespace match3
