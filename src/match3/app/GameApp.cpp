/*
 * Carries the game's scripts through the application's life cycle. onPreInit sets up clients,
 * crash handling and the resource key, onInitialized calls restart, and restart launches the start
 * script, whose success connects the Restart global, the updater and the invocation events. Key
 * presses and the scripts' own request both lead to reload, which resets the framework and goes
 * through restart again. Callbacks that can fire late hold a weak pointer to alive_ and check it
 * before they touch the object.
 */
#include "match3/app/GameApp.h"

#include "app/BuildID.h"
#include "app/PageParameters.h"
#include "app/WorldTime.h"
#include "async/GreenThreadScheduler.h"
#include "config/DeveloperData.h"
#include "log/DebugFormat.h"
#include "log/Logger.h"
#include "lua/LuaScriptLoading.h"
#include "lua/script/LuaScriptMachine.h"
#include "match3/app/ServiceClients.h"
#include "match3/app/modules/LuaGameUtils.h"
#include "match3/app/utils/HotfixFetcher.h"
#include "match3/debug/CrashHandler.h"
#include "match3/debug/host/SessionDebugHost.h"
#include "match3/service/HostSession.h"
#include "match3/service/HostTarget.h"
#include "match3/service/app/AppInvokeObserver.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/jsapi/JSApi.h"
#include "match3/service/utils/RetryWithNetwork.h"
#include "platform/Platform.h"
#if defined(GEMVALE_DEVELOPER)
#include "shell/debug/RunResourceBuild.h"
#include "shell/debug/ScriptRunner.h"
#endif
#include "text/Locale.h"
#include "text/TextManager.h"
#include "vfs/ResourceDecoder.h"
#include "vfs/file/LoadFile.h"
#include "vfs/index/IndexedContentFS.h"

namespace match3 {

using kestrel::Log;
using kestrel::Record;
using kestrel::Value;

GameApp::GameApp(GameAppSettings settings) : settings_(std::move(settings)) {
    kestrel::GreenThreadScheduler::Instance().setTimeSliceFromTargetFPS(TargetFPS);
}

GameApp::~GameApp() {
    // The observer exists apart from this object and may still point at it. The comparison leaves
    // another receiver's registration alone.
    if (AppInvokeObserver* observer = AppInvokeObserver::Instance();
        observer && observer->receiver() == this)
        observer->reset();
}

kestrel::IApplicationContext& GameApp::createContext() {
    context_ = std::make_unique<GemvaleContext>(*this);
    // The applications are started and brought back with arguments; pages are not.
    if (const HostTarget* target = HostSession::Instance().target; target && target->standalone)
        AppInvokeObserver::Initialize();
    return *context_;
}

namespace {

// Calls the main context's global with one text; a missing global or an error in it is logged.
void CallGlobal(kestrel::LuaContext* lua, const char* name, const std::string& argument) {
    if (!lua) {
        Log.warning("invoke", "No Lua context for $(name)", Record{{"name", name}});
        return;
    }
    const int top = lua->getTop();
    try {
        lua->getGlobal(name);
        if (!lua->isFunction(-1))
            throw kestrel::Error(std::string("the global ") + name + " is not a function");
        lua->pushString(argument);
        lua->call(1, 0);
    } catch (const std::exception& e) {
        Log.warning("invoke", "$(name) failed: $(err)", Record{{"name", name}, {"err", e.what()}});
    }
    // Needed after a throw: a global that is not a function, for example, is still on the stack
    // then. After a good call the stack is already back at top.
    lua->setTop(top);
}

}  // namespace

void GameApp::onNotification(const std::string& type) {
    // Before createContext there is no context to ask, and the null pointer turns the event into a
    // logged warning.
    CallGlobal(context_ ? context_->mainLua().get() : nullptr, "OnNotificationOpened", type);
}

void GameApp::onOpenFile(const std::string& path) {
    CallGlobal(context_ ? context_->mainLua().get() : nullptr, "OpenEditor", path);
}

std::shared_ptr<kestrel::IVirtualFileSystem> GameApp::createVFS() {
    std::shared_ptr<kestrel::IVirtualFileSystem> vfs = settings_.makeVFS();
    // Only a store that is itself an IndexedContentFS reports progress; for another kind the cast
    // gives null and no callback is set.
    if (auto* store = dynamic_cast<kestrel::IndexedContentFS*>(vfs.get())) {
        // The caller shares the store and may keep it longer than this object lives, so the
        // callback checks alive before it reaches context_.
        std::weak_ptr<bool> alive = alive_;
        store->setProgressCallback([this, alive](double bytes) {
            if (!alive.expired())
                context_->onProgress(bytes);
        });
    }
    return vfs;
}

void GameApp::onPreInit(kestrel::KestrelApplication& application) {
    application_ = &application;
    Log.info("build", kestrel::BuildID::ID);
    context_->setApplicationFolder(application.host().applicationDirectory);
    kestrel::WorldTime::SetServerTimeSource([] { return AuthService::Instance().getServerTime(); });
    // Every server client, the crash handler's debug service among them, takes its address
    // here; without the build's constants they have none, and each call says so when it is
    // made.
    if (settings_.environment) {
        ServiceClients::Configure(*settings_.environment);
        HotfixFetcher::Configure(HotfixFetcher::Settings::FromEnvironment(*settings_.environment));
        LuaGameUtils::Configure(LuaGameUtils::Settings::FromEnvironment(*settings_.environment));
    }
    // From here on the first error line is a fatal one; reports a past run left are sent.
    DebugHost::Install(std::make_shared<SessionDebugHost>());
    CrashHandler::Instance().install();
    CrashHandler::Instance().load();
    // A page that closes the game is no crash.
    if (JSApi* page = JSApi::Instance())
        page->setUnloadHook([] { CrashHandler::Instance().preventReporting(); });
    Log.info("app", "Page parameters: $(parameters)",
             Record{{"parameters", kestrel::PageParameters::LogText(settings_.pageParameters)}});
    // In place before restart has the start script read through the file system.
    kestrel::ResourceDecoder::SetKey(settings_.resourceKey);
}

void GameApp::onInitialized(kestrel::KestrelApplication& application, kestrel::ISceneContainer*) {
    application_ = &application;
    std::weak_ptr<bool> alive = alive_;
    // Registered here and not in restart, so that a reload does not add a second listener and have
    // one key press reload twice.
    application.addKeyListener([this, alive](const kestrel::platform::KeyEvent& event) {
        if (!alive.expired())
            onKey(event);
    });
    restart();
}

void GameApp::onKey(const kestrel::platform::KeyEvent& event) {
    // Releases are ignored, otherwise one key press would ask for two reloads.
    if (!event.down || !kestrel::DeveloperData::IsDeveloper())
        return;
    const bool withModifier = event.ctrlKey || event.commandKey || event.controlKey;
    if (event.keyCode == kestrel::platform::keys::F5 || (event.keyCode == 82 && withModifier))
        debugReload();
}

void GameApp::restart() {
    // A reset drops the localisations, so every start registers them again.
    for (const kestrel::Locale& locale : kestrel::Locale::Locales())
        kestrel::TextManager::Instance().addLocalization(locale.id(), locale);
    kestrel::LuaContext& lua = *context_->mainLua();
#if defined(GEMVALE_DEVELOPER)
    // The page's developer commands run in the scripts of this start.
    if (JSApi* page = JSApi::Instance())
        page->setScriptMachine(std::make_shared<kestrel::LuaScriptMachine>(context_->mainLua()));
#endif
    std::weak_ptr<bool> alive = alive_;
    kestrel::LuaRunScript::FromFile(
        lua, *context_->virtualFileSystem(), kestrel::Path::FromString(StartScript),
        [this, alive, run = &lua](kestrel::LuaState&) {
            // A start script may finish after a reload. Its context is then no longer the main
            // one, and the late success must not define Restart or open the invocation events
            // before the new script is done.
            if (!alive.expired() && context_->mainLua().get() == run)
                onStartupSuccess();
        },
        [this, alive](const std::string& what, const Value& why) {
            if (!alive.expired())
                onStartupFailure(what, why);
        });
}

void GameApp::onStartupSuccess() {
    Log.info("lua-startup", "Startup script done!");
    kestrel::LuaContext& lua = *context_->mainLua();
    std::weak_ptr<bool> alive = alive_;
    lua.pushCFunction([this, alive](kestrel::LuaState&) {
        kestrel::platform::Platform::timers().setTimeout(0, [this, alive] {
            if (!alive.expired())
                restartFromScripts();
        });
        return 0;
    });
    lua.setGlobal("Restart");
    // Works on this start's context, which is why reset stops and drops it before a new start.
    updater_ = std::make_unique<kestrel::LuaPromiseUpdater>(lua);
    // Invocation events held until now arrive once the scripts are up.
    if (AppInvokeObserver* observer = AppInvokeObserver::Instance())
        observer->setReceiver(this);
}

void GameApp::onStartupFailure(const std::string& reason, const Value& message) {
    // The console, where there is one, shows why.
    if (application_)
        application_->showConsole();
    Log.error(
        "lua-startup", "Startup script failed ($(reason)):\n$(message)",
        Record{{"reason", reason},
               {"message",
                message.isString() ? message : Value(kestrel::DebugFormat::Format(message))}});
}

// Takes back what onStartupSuccess connected. It also works before a successful start: the
// receiver is then not this object and updater_ is null.
void GameApp::reset() {
    if (AppInvokeObserver* observer = AppInvokeObserver::Instance();
        observer && observer->receiver() == this)
        observer->reset();
    RetryWithNetwork::Reset();
    if (updater_) {
        updater_->stop();
        updater_.reset();
    }
}

// In developer builds three ways lead on from here: no command set means a reload at once, a
// command means a reload after it has succeeded, and a command that cannot be read or fails leaves
// the running game as it is.
void GameApp::restartFromScripts() {
#if defined(GEMVALE_DEVELOPER)
    std::optional<std::vector<std::string>> command;
    try {
        command = kestrel::DeveloperData::Instance().ReloadScriptCommand();
    } catch (const std::exception& e) {
        Log.error("app", "Restart failed: reload script failed with $(err)",
                  Record{{"err", e.what()}});
        return;
    }
    if (command) {
        std::weak_ptr<bool> alive = alive_;
        kestrel::ScriptRunner::Run(*command)->then(
            [this, alive](const Value&) {
                if (!alive.expired())
                    reload();
                return Value();
            },
            [](const Value& err) {
                Log.error("app", "Restart failed: reload script failed with $(err)",
                          Record{{"err", kestrel::DebugFormat::Format(err)}});
                return Value();
            });
        // The reload belongs to the callback now; falling through would reload at once, before the
        // command has finished.
        return;
    }
#endif
    reload();
}

void GameApp::debugReload() {
#if defined(GEMVALE_DEVELOPER)
    if (!kestrel::DeveloperData::ProjectPath()) {
        Log.error("app", "'project' variable not set");
        return;
    }
    if (application_ && application_->sceneContainer())
        application_->sceneContainer()->reset();
    std::weak_ptr<bool> alive = alive_;
    kestrel::RunResourceBuild::Run()->then(
        [this, alive](const Value&) {
            if (!alive.expired())
                reload();
            return Value();
        },
        [](const Value& err) {
            Log.error("app", "resource build failed: $(err)",
                      Record{{"err", kestrel::DebugFormat::Format(err)}});
            return Value();
        });
#else
    reload();
#endif
}

void GameApp::reload() {
    // application_ is null until onPreInit, so a reload asked for earlier is refused instead of
    // starting scripts without the framework.
    if (!application_)
        throw kestrel::Error("reload before the application started");
    // The reset must come first: restart registers the localisations that it drops and takes the
    // main context that it leaves.
    application_->reset();
    restart();
}

}  // namespace match3

#if defined(GEMVALE_DEVELOPER)
namespace match3 {

void GameApp::onLuaFile(const std::vector<std::string>& paths) {
    // The shared copy keeps the list alive through the chain of callbacks, long after the caller's
    // vector may be gone.
    runLuaFiles(std::make_shared<std::vector<std::string>>(paths), 0);
}

void GameApp::runLuaFiles(std::shared_ptr<std::vector<std::string>> paths, size_t next) {
    // With two files the calls get 0, 1 and 2; the last ends the chain, as does an empty list at
    // 0.
    if (next >= paths->size())
        return;
    const std::string file = (*paths)[next];
    std::weak_ptr<bool> alive = alive_;
    // The one way on to the next file, so each outcome below, apart from the game being gone,
    // calls it once; an empty text stands for success. When the game is gone it returns without
    // going on, which ends the chain.
    auto done = [this, alive, paths, next, file](const std::string& error) {
        if (alive.expired())
            return;
        if (error.empty())
            Log.trace("runscript", "Successfully executed $(file)!", Record{{"file", file}});
        else
            Log.error("runscript", "Failed to run $(file): $(err)",
                      Record{{"file", file}, {"err", error}});
        runLuaFiles(paths, next + 1);
    };
    // The first step does nothing but put off the read to a later pass. The second returns the
    // read's promise, so the handlers after it get the file's bytes or the reason it failed.
    kestrel::Promise::Async([] { return Value(); })
        ->then([file](const Value&) { return Value(kestrel::LoadFile::RunWithPromise(file)); })
        ->then(
            [this, alive, file, done](const Value& bytes) {
                if (alive.expired())
                    return Value();
                std::shared_ptr<kestrel::LuaContext> lua = context_->mainLua();
                if (!lua) {
                    done("no Lua context");
                    return Value();
                }
                const int top = lua->getTop();
                try {
                    const kestrel::ByteArray& data = *bytes.asBytes();
                    // Lua takes a chunk name that starts with @ for a file name, so an error on
                    // the third line of /tmp/a.lua is reported as /tmp/a.lua:3.
                    lua->loadNamedBuffer("@" + file, data.data(), data.length());
                    lua->call(0, 0);
                } catch (const std::exception& e) {
                    // Back to the old height before done, which logs and starts the next file; the
                    // failed chunk may have left values behind.
                    lua->setTop(top);
                    done(e.what());
                    return Value();
                }
                lua->setTop(top);
                done("");
                return Value();
            },
            [done](const Value& reason) {
                done(kestrel::DebugFormat::Format(reason));
                return Value();
            });
}

}  // namespace match3
#endif
