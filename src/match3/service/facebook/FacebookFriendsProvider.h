#pragma once
// The friends manager's source of the player's Facebook friends who play: the Facebook friend
// ids of the current account's player, turned into game uids by the auth service.

#include <functional>

#include "match3/service/friends/IFriendsProvider.h"

namespace match3 {

class AuthService;
class UserState;

class FacebookFriendsProvider : public IFriendsProvider {
public:
    // currentUser: the game model's current account (null without one).
    FacebookFriendsProvider(std::function<const UserState*()> currentUser, AuthService& auth)
        : currentUser_(std::move(currentUser)), auth_(auth) {}

    // Rejects with "no fb" without a connection and "fb not linked" for an account without a
    // Facebook identity; no friends resolve with an empty list without a server call;
    // otherwise the server's answer, failures passing through.
    kestrel::PromisePtr query_friend_uids() override;

private:
    std::function<const UserState*()> currentUser_;
    AuthService& auth_;
};

}  // namespace match3
