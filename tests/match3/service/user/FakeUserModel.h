#pragma once
// Test helper: the game model seen by an account, with an unconfigured auth service (no
// server call in these tests), a local account storage that keeps every record written,
// and, when given, a Lua state.

#include <vector>

#include "lua/LuaContext.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/auth/ILocalAuthStorage.h"
#include "match3/service/user/IGameModel.h"

namespace match3::testing {

class RecordingLocalAuth : public ILocalAuthStorage {
public:
    kestrel::PromisePtr loadState() override {
        return kestrel::Promise::Resolve(saved.empty() ? kestrel::Value(nullptr)
                                                       : kestrel::Value(saved.back()));
    }
    kestrel::PromisePtr saveState(const kestrel::Record& state) override {
        saved.push_back(state);
        return kestrel::Promise::Resolve(kestrel::Value(true));
    }

    std::vector<kestrel::Record> saved;
};

class FakeUserModel : public IGameModel {
public:
    kestrel::LuaContext* lua() override { return luaState; }
    AuthService& authService() override { return auth; }
    ILocalAuthStorage* localAuth() override { return &records; }
    void reportLocalConflict() override { ++conflicts; }

    AuthService auth{AuthService::Settings{}};
    RecordingLocalAuth records;
    kestrel::LuaContext* luaState = nullptr;
    int conflicts = 0;
};

}  // namespace match3::testing
