#include "match3/model/GameModel.h"

#include "analytics/Analytics.h"
#include "app/Platform.h"
#include "error/KestrelError.h"
#include "log/Logger.h"
#include "lua/LuaContext.h"
#include "lua/modules/LuaUtils.h"
#include "match3/debug/CrashHandler.h"
#include "match3/engine/EngineConstants.h"
#include "match3/model/LuaGameModelModule.h"
#include "match3/model/UserProfile.h"
#include "match3/service/HostEmbed.h"
#include "match3/service/HostSession.h"
#include "match3/service/HostTarget.h"
#include "match3/service/auth/ILocalAuthStorage.h"
#include "match3/service/facebook/FacebookFriendsProvider.h"
#include "match3/service/facebook/FacebookManager.h"
#include "match3/service/jsapi/JSHost.h"
#include "match3/service/my/MYConnection.h"
#include "match3/service/ok/OKFriendsProvider.h"
#include "match3/service/ok/OKManager.h"
#include "match3/service/push/FirebaseTokenSender.h"
#include "match3/service/save/BrowserPlayerStorage.h"
#include "match3/service/save/SaveMerge.h"
#include "match3/service/save/SharedObjectPlayerStorage.h"
#include "match3/service/user/LocalSession.h"
#include "match3/service/user/UserFlow.h"
#include "match3/service/user/UserLoader.h"
#include "match3/service/vk/VKFriendsProvider.h"
#include "match3/service/vk/VKManager.h"
#include "match3/service/y8/Y8Connection.h"
#include "platform/Platform.h"
#include "render/RenderDevice.h"

namespace match3 {

namespace {

std::unique_ptr<ILocalSaveStorage> MakeLocalSave(const UserFlow& flow) {
    if (!flow.shouldStoreUserLocally())
        return nullptr;
    const std::optional<std::string> isolation = flow.getUserStoreIsolation();
    if (kestrel::Platform::Current().isPlugin())
        return std::make_unique<BrowserPlayerStorage>(isolation);
    return std::make_unique<SharedObjectPlayerStorage>(isolation);
}

// Calls the scripts' global with the arguments pushed by push, protected: an error inside it,
// or a global the scripts lack, is logged under the label.
template <class Push>
void CallGlobal(kestrel::LuaContext* state, const char* name, const char* label, int nargs,
                Push push) {
    if (!state)
        return;
    const int top = state->getTop();
    state->getGlobal(name);
    push(*state);
    state->pcall(nargs, 0, label);
    state->setTop(top);
}

}  // namespace

GameModel::GameModel(const std::shared_ptr<kestrel::LuaContext>& lua, AuthService& authService,
                     SaveService::Settings saveSettings,
                     std::unique_ptr<ILocalAuthStorage> localAuth,
                     MatchProcessor::Sources matchSources, kestrel::RenderDevice* renderDevice)
    : lua_(lua),
      authService_(authService),
      localAuth_(std::move(localAuth)),
      localSession_(std::make_unique<LocalSession>([this] { reportLocalConflict(); })),
      matchProcessor_(
          std::make_unique<MatchProcessor>(matchSources, matchMaking_, profileGenerator_)),
      saveService_(std::move(saveSettings)) {
    // The parts in the order the later ones rely on; the slots of the parts that later steps
    // build keep their places.
    // 1. The profile generator and translator, the replay uploader, the match-making client,
    // the daily challenge client (members, made first); the single-tab session (member).
    made("profileGenerator");
    made("profileTranslator");
    made("replaySubmit");
    made("matchMaking");
    made("dailyService");
    made("localSession");
    // 2. The match processor (member).
    made("matchProcessor");
    // 3. The account service (the process's, handed in) and the save service (member).
    made("authService");
    made("saveService");
    // 4. The friends manager with the sources of the networks, bound to this model.
    bindNetworks();
    made("friendsManager");
    // 5. The save merge, the loader and the flows.
    saveMerge_ = std::make_unique<SaveMerge>(*this, &LuaGameModelModule::ExtractData);
    made("saveMerge");
    userLoader_ = std::make_unique<UserLoader>(*this);
    made("userLoader");
    userFlow_ = std::make_unique<UserFlow>(*this, kestrel::platform::Platform::random());
    // The accounts the flows switch to (logout, account merges) become current here.
    userFlow_->setMakeCurrent(
        [this](std::shared_ptr<UserState> user) { setUser(std::move(user)); });
    made("userFlow");
    // 6. The local save storage with the flows' isolation word; the local account record
    // comes from the context, made with the same word (UserStoreIsolation).
    localSave_ = MakeLocalSave(*userFlow_);
    made("localSave");
    made("localAuth");
    // 7. The Lua context (taken at the start, held weakly).
    made("lua");
    // 8. The avatar registry with its providers by scheme.
    if (!renderDevice) {
        ownDevice_ = std::make_unique<kestrel::RenderDevice>();
        renderDevice = ownDevice_.get();
    }
    avatars_ = Avatars::WithProviders(kestrel::platform::Platform::random(), *renderDevice,
                                      std::move(matchSources.fileSystem));
    made("avatars");
    // 9. The session tracker's handler.
    listenToSessions();
    made("sessionHandler");
    // 10. The push token sender, which reaches the parts before it.
    tokenSender_ = std::make_unique<FirebaseTokenSender>(*this, [this] { return user_; });
    made("tokenSender");
}

kestrel::PromisePtr GameModel::initialize(kestrel::DataRegistry& data) {
    try {
        return kestrel::Promise::All(
            kestrel::ValueArray{kestrel::Value(profileGenerator_.initialize(data, lua_.lock())),
                                kestrel::Value(profileTranslator_.initialize(data))});
    } catch (const kestrel::Error&) {
        // No file system to read from: the same failure, as a rejection.
        return kestrel::Promise::Reject(kestrel::Value(std::current_exception()));
    }
}

std::shared_ptr<UserProfile> GameModel::profileOf(const SocialProfile* profile) {
    return UserProfile::FromSocial(profile);
}

void GameModel::made(const char* part) {
    constructionOrder_.push_back(part);
}

void GameModel::bindNetworks() {
    friendsManager_ = std::make_unique<FriendsManager>(lua_, saveService_);
    FriendsManager& friends = *friendsManager_;
    if (const FacebookManager* facebook = FacebookManager::Instance();
        facebook && facebook->isAvailable())
        friends.register_friends_provider("fb", std::make_shared<FacebookFriendsProvider>(
                                                    [this] { return user_.get(); }, authService_));
    if (VKManager* vk = VKManager::Instance(); vk && vk->isAvailable()) {
        friends.register_friends_provider("vk",
                                          std::make_shared<VKFriendsProvider>(*this, authService_));
        vk->bind_game_model(this);
    }
    if (OKManager* ok = OKManager::Instance(); ok && ok->isAvailable()) {
        friends.register_friends_provider("ok",
                                          std::make_shared<OKFriendsProvider>(*this, authService_));
        ok->bind_game_model(this);
    }
    if (Y8Manager* y8 = Y8Manager::Instance(); y8 && y8->isAvailable()) {
        friends.register_friends_provider(
            "y8", std::make_shared<Y8FriendsProvider>([this] { return user_; }, authService_));
        y8->bind_game_model(*this);
    }
    // The MY page's purchase notices reach this model's scripts.
    if (MYConnection* my = MYConnection::Instance()) {
        friends.register_friends_provider("my", std::make_shared<MYFriendsProvider>(authService_));
        my->bind_game_model(this, [this] { return user_; });
    }
}

void GameModel::listenToSessions() {
    // The tracker outlives every model: the handler reaches only the Lua context, weakly, and
    // a context of an earlier run that was disposed calls nothing.
    std::weak_ptr<kestrel::LuaContext> weak = lua_;
    sessionListener_ = kestrel::Session::MakeListener([weak](int64_t) {
        const std::shared_ptr<kestrel::LuaContext> state = weak.lock();
        if (!state || state->disposed())
            return;
        const int top = state->getTop();
        state->getGlobal("OnSessionReset");
        if (!state->isNil(-1))
            state->pcall(0, 0, "OnSessionReset");
        state->setTop(top);
    });
    kestrel::Session::Instance().addListener(sessionListener_);
}

void GameModel::reset() {
    if (sessionListener_)
        kestrel::Session::Instance().removeListener(sessionListener_);
    sessionListener_.reset();
    setUser(nullptr);
    resetEngineConstants();
}

std::optional<std::string> GameModel::UserStoreIsolation() {
    const HostSession& host = HostSession::Instance();
    return UserFlow::UserStoreIsolation(host.target, host.embedder);
}

GameModel::~GameModel() {
    if (sessionListener_)
        kestrel::Session::Instance().removeListener(sessionListener_);
    userLoader_->dispose();
    // The managers outlive the model: none may reach it once it is gone.
    if (VKManager* vk = VKManager::Instance(); vk && vk->boundModel() == this)
        vk->bind_game_model(nullptr);
    if (OKManager* ok = OKManager::Instance(); ok && ok->boundModel() == this)
        ok->bind_game_model(nullptr);
    if (MYConnection* my = MYConnection::Instance())
        my->bind_game_model(nullptr, {});
    endUser();
}

void GameModel::endUser() {
    if (!user_)
        return;
    localSession_->releaseCapture();
    user_->onUnregistered();
    user_->dispose();
    user_.reset();
}

void GameModel::setUser(std::shared_ptr<UserState> user) {
    if (user && user == user_)
        return;
    endUser();
    user_ = std::move(user);
    std::optional<std::string> uid;
    if (user_) {
        uid = user_->getUID();
        kestrel::Log.info("user", "Set user to uid=$(uid)", kestrel::Record{{"uid", *uid}});
        localSession_->captureSession();
        user_->onRegistered();
    }
    friendsManager_->onUserReset();
    tokenSender_->onUserUpdated(user_);
    kestrel::Analytics::Instance().resetUser(uid, kestrel::Record{});
}

void GameModel::reportLocalConflict() {
    kestrel::Log.warning("outofsync", "Local reports out of sync");
    if (JSHost* host = JSHost::Instance()) {
        host->reloadPageWithOutOfSync();
        return;
    }
    CallGlobal(lua(), "ReportLocalConflict", "local conflict", 0, [](kestrel::LuaContext&) {});
}

void GameModel::reportCloudConflict() {
    kestrel::Log.warning("outofsync", "Cloud reports out of sync");
    CallGlobal(lua(), "ReportCloudConflict", "cloud conflict", 0, [](kestrel::LuaContext&) {});
}

void GameModel::reportCloudCommit(const kestrel::Value& object) {
    CallGlobal(lua(), "ReportCloudCommit", "cloud commit", 1,
               [&object](kestrel::LuaContext& state) { state.push(object); });
}

void GameModel::reloadPlayer() {
    CallGlobal(lua(), "ReloadPlayer", "reload player", 0, [](kestrel::LuaContext&) {});
}

void GameModel::reportAuthFailed() {
    JSHost* host = JSHost::Instance();
    if (!host) {
        kestrel::Log.error("model", "User loading failed!");
        return;
    }
    if (HostSession::Instance().embedder == &HostEmbed::VK) {
#if defined(GEMVALE_DEVELOPER)
        host->logVKCredentials();
#endif
        // The report is a fixed text: nothing of the page's login reaches it. Its sending may
        // fail; the reload follows either way.
        CrashHandler::reportError("vk first login failed");
    }
    host->reloadPageWithFirstLoginFailed();
}

void GameModel::reportAdClick(const std::string& kind) {
    CallGlobal(lua(), "ReportAdClick", "report ad click", 1,
               [&kind](kestrel::LuaContext& state) { state.pushString(kind); });
}

std::shared_ptr<const EngineConstants> GameModel::engine_constants() {
    if (engineConstants_)
        return engineConstants_;
    std::shared_ptr<kestrel::LuaContext> lua = lua_.lock();
    if (!lua)
        throw kestrel::KestrelError("no_lua", "engine constants read after the Lua context ended");
    const kestrel::Value config = kestrel::LuaUtils::GetConfig(*lua, "game.config.engine");
    auto parsed = std::make_shared<EngineConstants>();
    parsed->parseData(config);
    engineConstants_ = std::move(parsed);
    return engineConstants_;
}

}  // namespace match3
