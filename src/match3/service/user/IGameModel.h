#pragma once
// What the account and its services need of the player-side game model (which lives in the
// layer above): the main Lua state, the auth service, the local account record and the
// report of a second copy of the game.

#include "data/Value.h"

namespace kestrel {
class LuaContext;
}

namespace match3 {

class AuthService;
class ILocalAuthStorage;

class IGameModel {
public:
    virtual ~IGameModel() = default;
    // The application's main Lua state; null once the context has gone.
    virtual kestrel::LuaContext* lua() = 0;
    virtual AuthService& authService() = 0;
    // The local account record storage; null when accounts are not stored locally.
    virtual ILocalAuthStorage* localAuth() = 0;
    // Another copy of the game took the local account record over.
    virtual void reportLocalConflict() = 0;
};

}  // namespace match3
