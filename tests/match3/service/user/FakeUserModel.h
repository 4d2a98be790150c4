#pragma once
// Test helper: the game model seen by an account, with an unconfigured auth service (no
// server call in these tests), a local account storage that keeps every record written,
// and, when given, a Lua state; a save service (unconfigured unless a test configures it), a
// save merge over the Lua state (tables read back as plain values), and, when given, a local
// save storage; the scripts' reports are counted; its own account loader and flows, and a
// daily challenge client (unaddressed unless a test assigns one).

#include <vector>

#include "lua/LuaContext.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/auth/ILocalAuthStorage.h"
#include "match3/service/daily/DailyService.h"
#include "match3/service/save/ILocalSaveStorage.h"
#include "match3/service/save/SaveMerge.h"
#include "match3/service/save/SaveService.h"
#include "match3/service/user/IGameModel.h"
#include "match3/service/user/UserFlow.h"
#include "match3/service/user/UserLoader.h"
#include "platform/Platform.h"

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
    UserState* currentUser() override { return current; }
    void reportLocalConflict() override { ++conflicts; }
    SaveService& saveService() override { return saves; }
    SaveMerge& saveMerge() override { return merge; }
    ILocalSaveStorage* localSave() override { return localSaveStorage; }
    LocalSession* localSession() override { return session; }
    void reportCloudConflict() override { ++cloudConflicts; }
    void reportCloudCommit(const kestrel::Value& object) override { commits.push_back(object); }
    void reloadPlayer() override { ++reloads; }
    UserLoader& userLoader() override { return loader; }
    UserFlow& userFlow() override { return flow; }
    DailyService& dailyService() override { return daily; }

    AuthService auth{AuthService::Settings{}};
    RecordingLocalAuth records;
    kestrel::LuaContext* luaState = nullptr;
    // The current account (none unless a test sets one).
    UserState* current = nullptr;
    int conflicts = 0;
    SaveService saves{SaveService::Settings{}};
    SaveMerge merge{*this, [](kestrel::LuaState& lua, int idx) { return lua.toValue(idx); }};
    ILocalSaveStorage* localSaveStorage = nullptr;
    LocalSession* session = nullptr;
    int cloudConflicts = 0;
    std::vector<kestrel::Value> commits;
    int reloads = 0;
    UserLoader loader{*this};
    UserFlow flow{*this, kestrel::platform::Platform::random()};
    // Unaddressed unless a test assigns one.
    DailyService daily{DailyService::Settings{}};
};

}  // namespace match3::testing
