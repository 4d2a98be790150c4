#include "match3/model/GameModel.h"

#include "analytics/Analytics.h"
#include "app/Platform.h"
#include "error/KestrelError.h"
#include "log/Logger.h"
#include "lua/LuaContext.h"
#include "lua/modules/LuaUtils.h"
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
#include "platform/Platform.h"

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

// Calls the scripts' global with the arguments pushed by push, protected.
template <class Push>
void CallGlobal(kestrel::LuaContext* state, const char* name, int nargs, Push push) {
    if (!state)
        return;
    const int top = state->getTop();
    state->getGlobal(name);
    push(*state);
    state->pcall(nargs, 0, name);
    state->setTop(top);
}

}  // namespace

GameModel::GameModel(const std::shared_ptr<kestrel::LuaContext>& lua, AuthService& authService,
                     SaveService::Settings saveSettings,
                     std::unique_ptr<ILocalAuthStorage> localAuth)
    : lua_(lua),
      authService_(authService),
      localAuth_(std::move(localAuth)),
      localSession_(std::make_unique<LocalSession>([this] { reportLocalConflict(); })),
      saveService_(std::move(saveSettings)) {
    // The parts in the order the later ones rely on: the friends sources, the save merge,
    // the loader and the flows, then the local save storage (isolated per host) and the push
    // token sender, which reach the parts before them.
    bindNetworks();
    saveMerge_ = std::make_unique<SaveMerge>(*this, &LuaGameModelModule::ExtractData);
    userLoader_ = std::make_unique<UserLoader>(*this);
    userFlow_ = std::make_unique<UserFlow>(*this, kestrel::platform::Platform::random());
    // The accounts the flows switch to (logout, account merges) become current here.
    userFlow_->setMakeCurrent(
        [this](std::shared_ptr<UserState> user) { setUser(std::move(user)); });
    localSave_ = MakeLocalSave(*userFlow_);
    tokenSender_ = std::make_unique<FirebaseTokenSender>(*this, [this] { return user_; });
}

std::shared_ptr<UserProfile> GameModel::profileOf(const SocialProfile* profile) {
    return UserProfile::FromSocial(profile);
}

void GameModel::bindNetworks() {
    if (const FacebookManager* facebook = FacebookManager::Instance();
        facebook && facebook->isAvailable())
        friendsProviders_.emplace_back("fb", std::make_shared<FacebookFriendsProvider>(
                                                 [this] { return user_.get(); }, authService_));
    if (VKManager* vk = VKManager::Instance(); vk && vk->isAvailable()) {
        friendsProviders_.emplace_back("vk",
                                       std::make_shared<VKFriendsProvider>(*this, authService_));
        vk->bind_game_model(this);
    }
    if (OKManager* ok = OKManager::Instance(); ok && ok->isAvailable()) {
        friendsProviders_.emplace_back("ok",
                                       std::make_shared<OKFriendsProvider>(*this, authService_));
        ok->bind_game_model(this);
    }
    // The MY page's purchase notices reach this model's scripts.
    if (MYConnection* my = MYConnection::Instance())
        my->bind_game_model(this, [this] { return user_; });
}

std::optional<std::string> GameModel::UserStoreIsolation() {
    const HostSession& host = HostSession::Instance();
    return UserFlow::UserStoreIsolation(host.target, host.embedder);
}

GameModel::~GameModel() {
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
    tokenSender_->onUserUpdated(user_);
    kestrel::Analytics::Instance().resetUser(uid, kestrel::Record{});
}

void GameModel::reportLocalConflict() {
    kestrel::Log.warning("outofsync", "Local reports out of sync");
    if (JSHost* host = JSHost::Instance()) {
        host->reloadPageWithOutOfSync();
        return;
    }
    kestrel::LuaContext* state = lua();
    if (!state)
        return;
    const int top = state->getTop();
    state->getGlobal("ReportLocalConflict");
    state->pcall(0, 0, "local conflict");
    state->setTop(top);
}

void GameModel::reportCloudConflict() {
    kestrel::Log.warning("outofsync", "Cloud reports out of sync");
    CallGlobal(lua(), "ReportCloudConflict", 0, [](kestrel::LuaContext&) {});
}

void GameModel::reportCloudCommit(const kestrel::Value& object) {
    CallGlobal(lua(), "ReportCloudCommit", 1,
               [&object](kestrel::LuaContext& state) { state.push(object); });
}

void GameModel::reloadPlayer() {
    CallGlobal(lua(), "ReloadPlayer", 0, [](kestrel::LuaContext&) {});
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
