#pragma once
// The game's side of the framework: creates the game context over the platform's content
// store, does the game's part of pre-initialisation, runs the start script
// "/scripts/startup.lua" once the GPU context is there, defines the Lua global `Restart`,
// drives the scripts' application controller every pass of the asynchronous queue, and
// reloads on request.
//
// Pre-initialisation installs the crash handler right after the build id line (and sends the
// reports a past run left); the page's unload then prevents reporting.
//
// Log lines: "build" the build identifier; "app" the page parameters as one JSON line with
// credential values hidden; "lua-startup" "Startup script done!" or the error
// "Startup script failed ($(reason)):\n$(message)". After a failure no `Restart` is defined
// and no tick runs. `Restart` only arms a zero-delay timer, so the reload runs after the
// current Lua call has returned, never inside one of the context's own calls.
//
// Reload keys (developer builds with the developer flag "developer" set): F5, or R with Ctrl,
// Command or Control held. That developer reload needs the flag "project" (else the error
// "'project' variable not set", sender "app"): it empties the scene, runs the project's
// resource build and reloads once the build succeeded (else the error "resource build failed:
// $(err)"). In developer builds the scripts' Restart with the flag "reload-script" runs that
// command first and reloads only when it succeeds (else the error "Restart failed: reload
// script failed with $(err)").
//
// Developer builds: each start gives the page bridge (where there is one) a new script machine
// over the start's Lua context for the page's developer commands, and a failed start script
// opens the developer console.
//
// In the applications the game takes the invocation events (AppInvokeObserver, created with
// the context): a notification's type calls the Lua global OnNotificationOpened, a level file
// calls the Lua global OpenEditor, from the end of the start script until the next reset.
// The game also configures every client of the game server from the build's constants
// (ServiceClients) before the crash handler is installed and before the first Lua context.
//
// Local Lua files handed to the application by the operating system (onLuaFile) run with every
// library on the main context, so that power exists only in developer builds: a release build
// has no such entry.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/KestrelApplication.h"
#include "match3/app/GemvaleContext.h"
#include "match3/service/app/IInvokeReceiver.h"
#include "shell/LuaPromiseUpdater.h"

namespace kestrel {
class EnvironmentConfig;
namespace platform {
class IAddressOpener;
class PageBridge;
}  // namespace platform
}  // namespace kestrel

namespace match3 {

struct GameAppSettings {
    // The platform's file system over the content store; called at start and at every reset.
    std::function<std::shared_ptr<kestrel::IVirtualFileSystem>()> makeVFS;
    kestrel::Record pageParameters;
    // The build's resource key (the environment configuration's ENCRYPTION_KEY).
    std::string resourceKey;
    // The store of the Android build (the environment configuration's ANDROID_EMBED); read by
    // the host session on Android only.
    std::string androidEmbed = {};
    // The build's constants, for the host's services and the server clients' addresses; none
    // leaves them out with a warning.
    std::shared_ptr<const kestrel::EnvironmentConfig> environment = {};
    // The host's service for opening addresses (the desktop host's), used by OpenURL and the
    // version checker's update; null: none. It must outlive the launcher.
    kestrel::platform::IAddressOpener* addressOpener = nullptr;
    // The hosting page the host session embeds in; null: the platform's own (none outside the
    // web build). It must outlive the launcher.
    kestrel::platform::PageBridge* page = nullptr;
};

class GameApp : public kestrel::IKestrelApplicationListener,
                public IGemvaleContextOwner,
                public IInvokeReceiver {
public:
    static constexpr const char* StartScript = "/scripts/startup.lua";
    static constexpr int TargetFPS = 30;

    // Sets the green threads' frame slice for 30 frames a second (34 ms).
    explicit GameApp(GameAppSettings settings);
    ~GameApp() override;

    kestrel::IApplicationContext& createContext() override;
    void onPreInit(kestrel::KestrelApplication& application) override;
    void onInitialized(kestrel::KestrelApplication& application,
                       kestrel::ISceneContainer* scene) override;
    // Stops and drops the controller's updater.
    void reset() override;

    // Registers a localisation for every locale (under its id) and runs the start script.
    void restart();
    // The framework's reset, then restart().
    void reload();
    // The developer reload of the reload keys; a plain reload in release builds.
    void debugReload();

    // The Lua globals OnNotificationOpened(type) and OpenEditor(path) of the main context; an
    // error in them is logged (sender "invoke"). Bringing the window to the front is the
    // host's and not built here.
    void onNotification(const std::string& type) override;
    void onOpenFile(const std::string& path) override;

    // The settings' file system; a content store among them reports the bytes it has loaded
    // to the context's onProgress.
    std::shared_ptr<kestrel::IVirtualFileSystem> createVFS() override;

#if defined(GEMVALE_DEVELOPER)
    // Runs each file (a native path) in turn on the main Lua context, each started in the next
    // pass of the asynchronous queue: read, loaded as a chunk named "@" + path and called.
    // Logs (sender "runscript") the trace "Successfully executed $(file)!" or the error
    // "Failed to run $(file): $(err)"; the next file follows either way.
    void onLuaFile(const std::vector<std::string>& paths) override;
#endif

    GemvaleContext& context() {
        return *context_;
    }
    kestrel::LuaPromiseUpdater* updater() const {
        return updater_.get();
    }

private:
    void onStartupSuccess();
    void onStartupFailure(const std::string& reason, const kestrel::Value& message);
    void onKey(const kestrel::platform::KeyEvent& event);
    // The scripts' Restart: in developer builds the reload script first, when one is set.
    void restartFromScripts();
#if defined(GEMVALE_DEVELOPER)
    void runLuaFiles(std::shared_ptr<std::vector<std::string>> paths, size_t next);
#endif

    GameAppSettings settings_;
    kestrel::KestrelApplication* application_ = nullptr;
    std::unique_ptr<GemvaleContext> context_;
    std::unique_ptr<kestrel::LuaPromiseUpdater> updater_;
    // Expires with this object, so a pending Restart timer or start script finds it gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace match3
