#include "match3/model/GameModel.h"

#include "analytics/Analytics.h"
#include "log/Logger.h"
#include "lua/LuaContext.h"
#include "match3/service/auth/ILocalAuthStorage.h"
#include "match3/service/jsapi/JSHost.h"
#include "match3/service/user/LocalSession.h"

namespace match3 {

GameModel::GameModel(const std::shared_ptr<kestrel::LuaContext>& lua, AuthService& authService,
                     std::unique_ptr<ILocalAuthStorage> localAuth)
    : lua_(lua),
      authService_(authService),
      localAuth_(std::move(localAuth)),
      localSession_(std::make_unique<LocalSession>([this] { reportLocalConflict(); })) {}

GameModel::~GameModel() {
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

}  // namespace match3
