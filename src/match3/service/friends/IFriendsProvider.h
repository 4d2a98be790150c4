#pragma once
// One network's source of the player's friends who play the game: a promise of a list or an
// object whose values are game uids. The friends manager asks it on every update request.

#include "promise/Promise.h"

namespace match3 {

class IFriendsProvider {
public:
    virtual ~IFriendsProvider() = default;
    virtual kestrel::PromisePtr query_friend_uids() = 0;
};

}  // namespace match3
