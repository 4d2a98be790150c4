#pragma once
// The OK friends who play: the manager's friend ids mapped to game uids by the auth service.

#include "match3/service/friends/IFriendsProvider.h"

namespace match3 {

class AuthService;
class IGameModel;

class OKFriendsProvider : public IFriendsProvider {
public:
    // Both outlive the provider.
    OKFriendsProvider(IGameModel& model, AuthService& auth) : model_(model), auth_(auth) {}

    // Rejects with "no ok" without a connection and "ok not connected" when the current
    // account is not the OK player.
    kestrel::PromisePtr query_friend_uids() override;

private:
    IGameModel& model_;
    AuthService& auth_;
};

}  // namespace match3
