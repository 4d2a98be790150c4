#pragma once
// The player-side hub of one build of the Lua context: the main Lua state, the current
// account, the profile generator and translator, the auth service, the local account record
// and the single-tab session, the save service, the save merge, the account loader and flows,
// the local save storage, the session tracker's handler and the push token sender. A new one
// is made with every build of the context, with the replay uploader, the match-making client,
// the daily challenge client, the match processor, the friends manager and the avatar
// registry.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Session.h"
#include "match3/game/EngineConstantsSource.h"
#include "match3/model/match/MatchProcessor.h"
#include "match3/model/user/UserProfileGenerator.h"
#include "match3/model/user/UserProfileTranslator.h"
#include "match3/model/user/avatar/Avatars.h"
#include "match3/service/daily/DailyService.h"
#include "match3/service/friends/FriendsManager.h"
#include "match3/service/matchmaking/MatchMaking.h"
#include "match3/service/replay/ReplaySubmit.h"
#include "match3/service/save/SaveService.h"
#include "match3/service/user/IGameModel.h"
#include "match3/service/user/UserState.h"

namespace kestrel {
class DataRegistry;
class RenderDevice;
}  // namespace kestrel

namespace match3 {

class FirebaseTokenSender;
class LocalSession;
class SaveMerge;
class UserFlow;
class UserLoader;

class GameModel : public IGameModel, public IEngineConstantsSource {
public:
    // lua: the context's main state, not kept alive by the model. localAuth: the local account
    // record storage (null: accounts are not stored). The profile generator and translator,
    // the single-tab session, the save service over the settings, the friends manager with
    // the networks' sources, the save merge, the account loader, the account flows, the local save
    // storage (the page's storage inside a web page, else the local records, isolated per host:
    // UserStoreIsolation), the session handler and the push token sender are made here, in
    // that order.
    // matchSources: the context's level provider and file system for the match processor.
    // renderDevice: the application's, which the avatar storages hold their textures on; none
    // (models made without an application) gives the model a device without a GPU context.
    GameModel(const std::shared_ptr<kestrel::LuaContext>& lua, AuthService& authService,
              SaveService::Settings saveSettings, std::unique_ptr<ILocalAuthStorage> localAuth,
              MatchProcessor::Sources matchSources = {},
              kestrel::RenderDevice* renderDevice = nullptr);
    // Leaves the session tracker, disposes the account loader (its operations still under way
    // reject with "disposed"), then ends the current account as setUser(null) would, without a
    // new analytics user.
    ~GameModel() override;
    GameModel(const GameModel&) = delete;
    GameModel& operator=(const GameModel&) = delete;

    // Reads the texts of the profile generator and translator (the nickname lists, the bad
    // words); fulfils with the list of their two results, both empty, or rejects with the first
    // failure.
    kestrel::PromisePtr initialize(kestrel::DataRegistry& data);

    // Ends the previous account (capture released, onUnregistered, dispose) and makes the
    // given one current (logged, capture claimed, onRegistered); the analytics user starts
    // over with its uid, or none. The account already current is kept as it is, never
    // disposed and made current again.
    void setUser(std::shared_ptr<UserState> user);
    // Another copy of the game holds the local account record: in a page the page reloads
    // with "out_of_sync", elsewhere the scripts' ReportLocalConflict runs, protected.
    void reportLocalConflict() override;

    // The scripts' ReportCloudConflict, after the warning "Cloud reports out of sync".
    void reportCloudConflict() override;
    // The scripts' ReportCloudCommit with the object as a table.
    void reportCloudCommit(const kestrel::Value& object) override;
    // The scripts' ReloadPlayer.
    void reloadPlayer() override;
    // The scripts' first login failed. In a page the page reloads with "first_login_failed",
    // on the VK embed after the crash report "vk first login failed" (in developer builds the
    // page first logs its login parameters on its own console; no report carries them);
    // elsewhere the error "User loading failed!" is logged and the scripts decide.
    void reportAuthFailed();
    // An ad provider reported a click: the scripts' ReportAdClick with the kind ("rewarded" or
    // "inter"), protected.
    void reportAdClick(const std::string& kind);
    // Before the context's reload: no account stays current, the session tracker no longer
    // reaches this model's scripts, and the next engine_constants read parses again.
    void reset();

    // The isolation text of the local account record and save on this host: "my", "ok", "vk"
    // or "fb" in a page of those portals, none elsewhere.
    static std::optional<std::string> UserStoreIsolation();

    kestrel::LuaContext* lua() override { return lua_.lock().get(); }
    AuthService& authService() override { return authService_; }
    ILocalAuthStorage* localAuth() override { return localAuth_.get(); }
    LocalSession* localSession() override { return localSession_.get(); }
    SaveService& saveService() override { return saveService_; }
    SaveMerge& saveMerge() override { return *saveMerge_; }
    ILocalSaveStorage* localSave() override { return localSave_.get(); }
    UserLoader& userLoader() override { return *userLoader_; }
    UserFlow& userFlow() override { return *userFlow_; }
    // The daily challenge service's client.
    DailyService& dailyService() override { return dailyService_; }
    // UserProfile::FromSocial.
    std::shared_ptr<UserProfile> profileOf(const SocialProfile* profile) override;
    const std::shared_ptr<UserState>& user() const { return user_; }
    UserState* currentUser() override { return user_.get(); }
    // The friends who play, with a source per network in registration order ("fb", "vk",
    // "ok", "y8", each while its network's manager is available, then "my" on the MY embed).
    FriendsManager& friendsManager() { return *friendsManager_; }
    FirebaseTokenSender& tokenSender() { return *tokenSender_; }
    // The avatar registry, its providers bound; built-in pictures come from the match
    // sources' file system.
    Avatars& avatars() { return *avatars_; }
    // The parts in the order they were made, by name: "profileGenerator",
    // "profileTranslator", "replaySubmit", "matchMaking", "dailyService", "localSession",
    // "matchProcessor", "authService", "saveService", "friendsManager", "saveMerge",
    // "userLoader", "userFlow", "localSave", "localAuth", "lua", "avatars", "sessionHandler",
    // "tokenSender".
    const std::vector<const char*>& constructionOrder() const { return constructionOrder_; }
    // Nicknames drawn from the content's lists and generated opponents.
    UserProfileGenerator& profileGenerator() { return profileGenerator_; }
    // The upload of the player's finished plays.
    ReplaySubmit& replaySubmit() { return replaySubmit_; }
    // The match-making service's client.
    MatchMaking& matchMaking() { return matchMaking_; }
    // Opponent searches with their offline fallback, and expected ratings.
    MatchProcessor& matchProcessor() { return *matchProcessor_; }
    // The shown names of nickname ids, other players' filtered.
    const UserProfileTranslator& profileTranslator() const { return profileTranslator_; }

    // On the first read after creation or resetEngineConstants, the configuration module
    // "game.config.engine" of the model's Lua context (one result, LuaUtils::GetConfig) parsed
    // into a new record; later reads give the same record. A module that fails, or a record
    // that does not parse, raises and leaves nothing cached, so the next read tries again.
    std::shared_ptr<const EngineConstants> engine_constants() override;
    // The next read parses the module again; records handed out before stay valid.
    void resetEngineConstants() { engineConstants_.reset(); }

private:
    void made(const char* part);
    void endUser();
    // Makes the friends manager with a source for each network whose manager is available
    // and binds the model to those managers.
    void bindNetworks();
    // The session tracker's new sessions reach the scripts' OnSessionReset while the Lua
    // context lives, and only when the scripts define it.
    void listenToSessions();

    std::weak_ptr<kestrel::LuaContext> lua_;
    UserProfileGenerator profileGenerator_;
    UserProfileTranslator profileTranslator_;
    ReplaySubmit replaySubmit_{*this, ReplaySubmit::Configured()};
    MatchMaking matchMaking_{MatchMaking::Configured()};
    DailyService dailyService_{DailyService::Configured()};
    AuthService& authService_;
    std::unique_ptr<ILocalAuthStorage> localAuth_;
    std::unique_ptr<LocalSession> localSession_;
    std::unique_ptr<MatchProcessor> matchProcessor_;
    SaveService saveService_;
    std::unique_ptr<FriendsManager> friendsManager_;
    std::unique_ptr<SaveMerge> saveMerge_;
    std::unique_ptr<UserLoader> userLoader_;
    std::unique_ptr<UserFlow> userFlow_;
    std::unique_ptr<ILocalSaveStorage> localSave_;
    // Before the registry, whose storages it outlives.
    std::unique_ptr<kestrel::RenderDevice> ownDevice_;
    std::unique_ptr<Avatars> avatars_;
    std::shared_ptr<UserState> user_;
    // Told of every account made current.
    std::unique_ptr<FirebaseTokenSender> tokenSender_;
    std::shared_ptr<const EngineConstants> engineConstants_;
    kestrel::Session::Listener sessionListener_;
    std::vector<const char*> constructionOrder_;
};

}  // namespace match3
