/*
 * Ties the game's services to the life of a Lua context. A build of the context runs createLua,
 * which makes the game model over the new Lua state, and populateLuaPreload, which registers the
 * game's module factories; several of these take the model's pointer straight away, so the model
 * has to exist first. Parts that change between resets are handed out as getter functions instead
 * of pointers. The level provider is made lazily, and reset takes everything down in a fixed order
 * around the framework's own reset.
 */
#include "match3/app/GemvaleContext.h"

#include <cmath>

#include "app/WindowResizer.h"
#include "app/WorldTime.h"
#include "config/DeveloperData.h"
#include "log/Logger.h"
#include "lua/modules/LuaTimeModule.h"
#include "match3/app/modules/LuaGameUtils.h"
#include "match3/debug/host/LuaGameDebugModule.h"
#include "match3/game/lua/LuaGameModule.h"
#include "match3/game/result/LuaGameResultModule.h"
#include "match3/level/collection/LevelProviders.h"
#include "match3/lua/LuaLevelModule.h"
#include "match3/model/LuaGameModelModule.h"
#include "match3/model/network/LuaAnalytics.h"
#include "match3/model/network/LuaFacebook.h"
#include "match3/model/network/LuaGamePush.h"
#include "match3/model/network/LuaGoogle.h"
#include "match3/model/network/LuaMY.h"
#include "match3/model/network/LuaOK.h"
#include "match3/model/network/LuaVK.h"
#include "match3/model/network/LuaY8.h"
#include "match3/model/network/LuaYandex.h"
#include "match3/service/app/OpenURL.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/auth/SharedObjectLocalAuth.h"
#include "match3/service/inapp/LuaIAP.h"
#include "match3/service/push/LuaNotifications.h"
#include "match3/service/weblogin/LuaWebLogin.h"
#include "platform/posix/ZenityFileDialog.h"
#if defined(GEMVALE_DEVELOPER)
#include "match3/editor/lua/IEditorModule.h"
#include "match3/editor/lua/LuaEditorModule.h"
#include "shell/debug/DebugAudioLoader.h"
#endif

namespace match3 {

namespace {

// The desktop's file dialog for the developer tools (the web build has none).
kestrel::platform::IFileOpenDialog* DesktopDialog() {
    // A dialog set through DeveloperFileDialog wins on both platforms, so the web build's null
    // applies only when none is set.
    if (kestrel::platform::IFileOpenDialog* dialog = GemvaleContext::DeveloperFileDialog())
        return dialog;
#ifdef __EMSCRIPTEN__
    return nullptr;
#else
    // The static makes one dialog at the first call and keeps it until the program ends, so the
    // returned raw pointer stays valid and the caller must not delete it.
    static kestrel::platform::ZenityFileDialog dialog;
    return &dialog;
#endif
}

// The game model of the build the networks' modules are made for (made before the modules).
GameModel* ModelOf(kestrel::ApplicationContext& context) {
    // Null has two sources: a context that is no GemvaleContext, and one whose model has not been
    // made yet or was already dropped by reset. The getters below test for it before they reach
    // into the model.
    auto* game = dynamic_cast<GemvaleContext*>(&context);
    return game ? game->gameModel() : nullptr;
}

}  // namespace

// A row pairs a module's name with the factory that makes it from the context. The rows cast to
// GemvaleContext without a check, which holds because populateLuaPreload passes *this; registering
// them on any other kind of context would be undefined behaviour.
std::vector<kestrel::ModuleRow> GemvaleContext::GameModules() {
    return {
#if defined(GEMVALE_DEVELOPER)
        // The editor writes any file and starts programs: a developer power.
        {LuaEditorModule::Name,
         [](kestrel::ApplicationContext& c) {
             auto& game = static_cast<GemvaleContext&>(c);
             // Asked at each use: the model and the host's clipboard and opener change.
             EditorHost host;
             host.dialog = DesktopDialog;
             host.help = EditorHelpSettings();
             // The closures hold the context by reference, so the editor must not outlive it; the
             // context owns the editor and drops it in reset.
             host.application = [&c] { return &c; };
             host.constants = [&c]() -> std::shared_ptr<const EngineConstants> {
                 GameModel* model = ModelOf(c);
                 return model ? model->engine_constants() : nullptr;
             };
             host.clipboard = [] { return kestrel::WindowResizer::InstalledClipboard(); };
             host.opener = [] { return InstalledURLOpener(); };
             // The context keeps the editor itself as well as handing out its Lua module, because
             // reset has to reach the editor before the Lua context goes.
             game.editor_ = CreateEditor(std::move(host));
             return game.editor_->get_lua_module();
         }},
#endif
            {LuaGameDebugModule::Name,
             [](kestrel::ApplicationContext& c) {
                 return std::make_shared<LuaGameDebugModule>(static_cast<GemvaleContext&>(c));
             }},
            {"core.game.level",
             [](kestrel::ApplicationContext&) {
                 return std::make_shared<kestrel::LuaLevelModule>();
             }},
            {LuaGameModule::Name,
             [](kestrel::ApplicationContext& c) {
                 // The model is asked at each use: the context makes a new one with every Lua
                 // context.
                 // The developer tools' clipboard is the host's installed one, their file dialog
                 // the desktop's (the web build has none).
                 LuaGameModule::Desktop desktop{
                     [] { return kestrel::WindowResizer::InstalledClipboard(); }, DesktopDialog};
                 // The three getters answer null while there is no model, as between a reset and
                 // the next createLua, so their users have to test the result at each use.
                 return std::make_shared<LuaGameModule>(
                     c, [&c]() -> IEngineConstantsSource* { return ModelOf(c); },
                     std::move(desktop),
                     [&c]() -> const INicknameTranslator* {
                         GameModel* model = ModelOf(c);
                         return model ? &model->profileTranslator() : nullptr;
                     },
                     [&c]() -> IReplaySubmit* {
                         GameModel* model = ModelOf(c);
                         return model ? &model->replaySubmit() : nullptr;
                     });
             }},
            {LuaGameResultModule::Name,
             [](kestrel::ApplicationContext&) { return std::make_shared<LuaGameResultModule>(); }},
            {"core.game.time",
             [](kestrel::ApplicationContext&) {
                 return std::make_shared<kestrel::LuaTimeModule>(kestrel::WorldTime::Instance());
             }},
            {"core.game.model",
             [](kestrel::ApplicationContext& c) {
                 // Looked up at each use: the context makes both anew at its reset.
                 auto& game = static_cast<GemvaleContext&>(c);
                 // levelProvider() makes a provider when there is none, so asking through the
                 // getter also works right after a reset. A stored pointer would dangle, since
                 // reset destroys the object.
                 return std::make_shared<LuaGameModelModule>(
                     LuaGameModelModule::MatchServices{
                         [&game] { return &game.levelProvider(); },
                         [&game] { return game.virtualFileSystem().get(); }},
                     LuaGameModelModule::ModelServices{
                         [&game] { return game.gameModel(); },
                         [&game] { return game.dataRegistry().get(); }},
                     &game);
             }},
            {LuaIAP::Name,
             [](kestrel::ApplicationContext& c) {
                 // Here, as in the network rows below, the model pointer is taken once, when the
                 // factory runs. It is valid only for the model of this build of the context, so
                 // such a module must not be used with a later one.
                 return std::make_shared<LuaIAP>(c, ModelOf(c));
             }},
            {"core.game.utils",
             [](kestrel::ApplicationContext& context) {
                 return std::make_shared<LuaGameUtils>(static_cast<GemvaleContext&>(context));
             }},
            {"core.analytics",
             [](kestrel::ApplicationContext&) { return std::make_shared<LuaAnalytics>(); }},
            {"core.notif",
             [](kestrel::ApplicationContext&) { return std::make_shared<LuaNotifications>(); }},
            {"core.facebook",
             [](kestrel::ApplicationContext& c) {
                 return std::make_shared<LuaFacebook>(ModelOf(c));
             }},
            {"core.vk",
             [](kestrel::ApplicationContext& c) { return std::make_shared<LuaVK>(ModelOf(c)); }},
            {"core.ok",
             [](kestrel::ApplicationContext& c) { return std::make_shared<LuaOK>(ModelOf(c)); }},
            {"core.my",
             [](kestrel::ApplicationContext& c) { return std::make_shared<LuaMY>(ModelOf(c)); }},
            {"core.yandex",
             [](kestrel::ApplicationContext& c) {
                 return std::make_shared<LuaYandex>(ModelOf(c));
             }},
            {"core.y8",
             [](kestrel::ApplicationContext& c) { return std::make_shared<LuaY8>(ModelOf(c)); }},
            {"core.google",
             [](kestrel::ApplicationContext& c) {
                 return std::make_shared<LuaGoogle>(ModelOf(c));
             }},
            {"core.weblogin",
             [](kestrel::ApplicationContext&) { return std::make_shared<LuaWebLogin>(); }},
            {"core.gamepush", [](kestrel::ApplicationContext& c) {
                 return std::make_shared<LuaGamePush>(ModelOf(c));
             }},
    };
}

// Without a callback the report is dropped; it is not kept for a callback set later.
void GemvaleContext::onPreloadingReady() {
    if (onPreload_)
        onPreload_();
}

void GemvaleContext::onProgress(double bytesLoaded) {
    // Converting a NaN or an infinity to an integer is undefined, so such values are dropped
    // before the cast. The fraction is cut off, not rounded: 1536.7 is reported as 1536.
    if (onProgress_ && std::isfinite(bytesLoaded))
        onProgress_(static_cast<int64_t>(bytesLoaded));
}

LevelProvider& GemvaleContext::levelProvider() {
    // The project folder and the data registry are read only when the provider is made, so a
    // change to either takes effect after the next reset.
    if (!levelProvider_)
        levelProvider_ =
            LevelProviders::Make(kestrel::DeveloperData::ProjectPath(), dataRegistry());
    return *levelProvider_;
}

// Hands over a new file system without installing it, whereas resetVFS installs one in place of
// the current.
std::shared_ptr<kestrel::IVirtualFileSystem> GemvaleContext::createVFS() {
    return owner_.createVFS();
}

void GemvaleContext::resetVFS() {
    setVirtualFileSystem(owner_.createVFS());
}

std::shared_ptr<kestrel::IAudioLoader> GemvaleContext::createAudioLoader() {
#if defined(GEMVALE_DEVELOPER)
    // Only a non-empty text counts: a flag given as plain true, or as an empty text, falls through
    // to the framework's loader.
    std::optional<kestrel::Value> folder = kestrel::DeveloperData::Instance().read("audio_reload");
    if (folder && folder->isString() && !folder->asString().empty())
        return std::make_shared<kestrel::DebugAudioLoader>(folder->asString());
#endif
    return ApplicationContext::createAudioLoader();
}

void GemvaleContext::initialize(kestrel::ISceneContainer* scene) {
    ApplicationContext::initialize(scene);
    // A second initialize keeps the existing manager, and reset empties it without destroying it,
    // so hotkey() returns the same object from the first initialize on. Without a scene container
    // the manager is made with a null stage.
    if (!hotkey_) {
        kestrel::SceneContainer* container = this->container();
        hotkey_ = std::make_unique<kestrel::HotkeyManager>(container ? &container->nativeStage()
                                                                     : nullptr);
    }
}

std::shared_ptr<kestrel::LuaContext> GemvaleContext::createLua() {
    // The framework's context comes first because the new model is built over it. The old model is
    // dropped explicitly: a plain assignment from make_unique would construct the new model while
    // the old one still lived.
    std::shared_ptr<kestrel::LuaContext> lua = ApplicationContext::createLua();
    // The previous model ends its account before the next one exists.
    gameModel_.reset();
    // The match processor asks for the level provider and file system at each use.
    gameModel_ = std::make_unique<GameModel>(
        lua, AuthService::Instance(), SaveSettings(),
        std::make_unique<SharedObjectLocalAuth>(GameModel::UserStoreIsolation()),
        MatchProcessor::Sources{[this] { return &levelProvider(); },
                                [this] { return virtualFileSystem().get(); }},
        &render_device());
    return lua;
}

// Returns the one process-wide record by reference, so that start-up can assign to it; the
// editor's factory reads it when a preload list is built.
EditorHelpLoader::Settings& GemvaleContext::EditorHelpSettings() {
    static EditorHelpLoader::Settings settings;
    return settings;
}

// A reference to the pointer, so that callers set the dialog by assignment. Nothing here owns it:
// whoever sets one must keep it alive until it is replaced or cleared.
kestrel::platform::IFileOpenDialog*& GemvaleContext::DeveloperFileDialog() {
    static kestrel::platform::IFileOpenDialog* dialog = nullptr;
    return dialog;
}

// createLua reads this record for each new model, so it has to be filled before the first Lua
// context is made.
SaveService::Settings& GemvaleContext::SaveSettings() {
    static SaveService::Settings settings;
    return settings;
}

// The framework's modules are registered first, which puts the game's rows after them.
void GemvaleContext::populateLuaPreload(kestrel::LuaPreload& preload) {
    ApplicationContext::populateLuaPreload(preload);
    kestrel::RegisterModules(GameModules(), *this, preload);
}

void GemvaleContext::reset() {
    // The editor goes first, while the Lua context its observers live in still exists.
#if defined(GEMVALE_DEVELOPER)
    if (editor_)
        editor_->reset();
#endif
    // Stands outside the developer guard because the member exists in every build; elsewhere it is
    // null and this does nothing.
    editor_.reset();
    // The match screen's shared field resources go once the scene and the Lua context are
    // gone: the widgets made on them are released there.
    std::shared_ptr<LuaGameModule> match =
        std::dynamic_pointer_cast<LuaGameModule>(module(LuaGameModule::Name));
    if (hotkey_)
        hotkey_->reset();
    // The model's getters ask for the provider at each use, so none of them keeps a pointer to the
    // one destroyed here.
    levelProvider_.reset();
    // Two different resets: this one is the model's own method, which runs while the model is
    // still whole, and the next one destroys the object. Both come before the framework's reset,
    // so the model is gone before its Lua context.
    if (gameModel_)
        gameModel_->reset();
    gameModel_.reset();
    // The match module was looked up before this call and is held by the local pointer, so it is
    // still there for dispose even if the framework lets go of its modules here.
    ApplicationContext::reset();
    if (match)
        match->dispose();
}

}  // namespace match3
