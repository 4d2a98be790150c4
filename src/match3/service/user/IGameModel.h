#pragma once
// What the account and its services need of the player-side game model (which lives in the
// layer above): the main Lua state, the auth service, the local account record, the report
// of a second copy of the game, the account loader and flows, and the display profiles.

#include <memory>

#include "data/Value.h"

namespace kestrel {
class LuaContext;
}

namespace match3 {

class AuthService;
class DailyService;
class ILocalAuthStorage;
class ILocalSaveStorage;
class LocalSession;
class SaveMerge;
class SaveService;
class SocialProfile;
class UserFlow;
class UserLoader;
class UserProfile;
class UserState;

class IGameModel {
public:
    virtual ~IGameModel() = default;
    // The application's main Lua state; null once the context has gone.
    virtual kestrel::LuaContext* lua() = 0;
    virtual AuthService& authService() = 0;
    // The local account record storage; null when accounts are not stored locally.
    virtual ILocalAuthStorage* localAuth() = 0;
    // The current account, null without one (and in models that keep no accounts).
    virtual UserState* currentUser() { return nullptr; }
    // Another copy of the game took the local account record over.
    virtual void reportLocalConflict() = 0;

    // What the accounts' saves use: the cloud save client, the merge of two saves, the local
    // save storage (null: the save is not kept on the device), the single-tab session, and
    // the scripts' reports of a pending cloud conflict (ReportCloudConflict), of a commit
    // with the committed player object (ReportCloudCommit) and of a changed player
    // (ReloadPlayer).
    virtual SaveService& saveService() = 0;
    virtual SaveMerge& saveMerge() = 0;
    virtual ILocalSaveStorage* localSave() = 0;
    virtual LocalSession* localSession() = 0;
    virtual void reportCloudConflict() = 0;
    virtual void reportCloudCommit(const kestrel::Value& object) = 0;
    virtual void reloadPlayer() = 0;

    // The client of the daily challenge service, which the accounts' daily queues call.
    virtual DailyService& dailyService() = 0;

    // The account loader and the account flows of this model.
    virtual UserLoader& userLoader() = 0;
    virtual UserFlow& userFlow() = 0;
    // The display profile of a network profile (by its type); none for none or a network
    // without a builder, and in models that keep no profiles.
    virtual std::shared_ptr<UserProfile> profileOf(const SocialProfile* /*profile*/) {
        return nullptr;
    }
};

}  // namespace match3
