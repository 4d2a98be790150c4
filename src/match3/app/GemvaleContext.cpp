#include "match3/app/GemvaleContext.h"

#include <cmath>

#include "config/DeveloperData.h"
#include "log/Logger.h"
#include "match3/app/modules/LuaGameUtils.h"
#include "match3/debug/host/LuaGameDebugModule.h"
#include "match3/level/collection/LevelProviders.h"
#include "match3/lua/LuaLevelModule.h"
#include "match3/model/LuaGameModelModule.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/auth/SharedObjectLocalAuth.h"
#include "match3/service/push/LuaNotifications.h"
#include "match3/service/weblogin/LuaWebLogin.h"
#if defined(GEMVALE_DEVELOPER)
#include "shell/debug/DebugAudioLoader.h"
#endif

namespace match3 {

std::vector<kestrel::ModuleRow> GemvaleContext::GameModules() {
    return {
        {"core.game.editor", nullptr},
        {LuaGameDebugModule::Name,
         [](kestrel::ApplicationContext& c) {
             return std::make_shared<LuaGameDebugModule>(static_cast<GemvaleContext&>(c));
         }},
        {"core.game.level",
         [](kestrel::ApplicationContext&) { return std::make_shared<kestrel::LuaLevelModule>(); }},
        {"core.game.match3", nullptr},
        {"core.game.gameresult", nullptr},
        {"core.game.time", nullptr},
        {"core.game.model",
         [](kestrel::ApplicationContext&) { return std::make_shared<LuaGameModelModule>(); }},
        {"core.game.iap", nullptr},
        {"core.game.utils",
         [](kestrel::ApplicationContext& context) {
             return std::make_shared<LuaGameUtils>(static_cast<GemvaleContext&>(context));
         }},
        {"core.analytics", nullptr},
        {"core.notif",
         [](kestrel::ApplicationContext&) { return std::make_shared<LuaNotifications>(); }},
        {"core.facebook", nullptr},
        {"core.vk", nullptr},
        {"core.ok", nullptr},
        {"core.my", nullptr},
        {"core.yandex", nullptr},
        {"core.y8", nullptr},
        {"core.google", nullptr},
        {"core.weblogin",
         [](kestrel::ApplicationContext&) { return std::make_shared<LuaWebLogin>(); }},
        {"core.gamepush", nullptr},
    };
}

void GemvaleContext::onPreloadingReady() {
    if (onPreload_)
        onPreload_();
}

void GemvaleContext::onProgress(double bytesLoaded) {
    if (onProgress_ && std::isfinite(bytesLoaded))
        onProgress_(static_cast<int64_t>(bytesLoaded));
}

LevelProvider& GemvaleContext::levelProvider() {
    if (!levelProvider_)
        levelProvider_ =
            LevelProviders::Make(kestrel::DeveloperData::ProjectPath(), dataRegistry());
    return *levelProvider_;
}

std::shared_ptr<kestrel::IVirtualFileSystem> GemvaleContext::createVFS() {
    return owner_.createVFS();
}

void GemvaleContext::resetVFS() {
    setVirtualFileSystem(owner_.createVFS());
}

std::shared_ptr<kestrel::IAudioLoader> GemvaleContext::createAudioLoader() {
#if defined(GEMVALE_DEVELOPER)
    std::optional<kestrel::Value> folder = kestrel::DeveloperData::Instance().read("audio_reload");
    if (folder && folder->isString() && !folder->asString().empty())
        return std::make_shared<kestrel::DebugAudioLoader>(folder->asString());
#endif
    return ApplicationContext::createAudioLoader();
}

void GemvaleContext::initialize(kestrel::ISceneContainer* scene) {
    ApplicationContext::initialize(scene);
    if (!hotkey_) {
        kestrel::SceneContainer* container = this->container();
        hotkey_ = std::make_unique<kestrel::HotkeyManager>(container ? &container->nativeStage()
                                                                     : nullptr);
    }
}

std::shared_ptr<kestrel::LuaContext> GemvaleContext::createLua() {
    std::shared_ptr<kestrel::LuaContext> lua = ApplicationContext::createLua();
    // The previous model ends its account before the next one exists.
    gameModel_.reset();
    gameModel_ = std::make_unique<GameModel>(lua, AuthService::Instance(), SaveSettings(),
                                             std::make_unique<SharedObjectLocalAuth>(std::nullopt));
    return lua;
}

SaveService::Settings& GemvaleContext::SaveSettings() {
    static SaveService::Settings settings;
    return settings;
}

void GemvaleContext::populateLuaPreload(kestrel::LuaPreload& preload) {
    ApplicationContext::populateLuaPreload(preload);
    kestrel::RegisterModules(GameModules(), *this, preload);
}

void GemvaleContext::reset() {
    if (hotkey_)
        hotkey_->reset();
    levelProvider_.reset();
    gameModel_.reset();
    ApplicationContext::reset();
}

}  // namespace match3
