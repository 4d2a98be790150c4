#pragma once
// The main start-up of the game on a host: the framework configuration (developer from the
// developer flag "developer"), the log handlers (ConfigureLog; removed again with the
// launcher), the host session (HostSession::Embed on the platform record of the host's system
// information, the page's bridge and the developer flags; it also chooses the current themes)
// before the framework starts, the framework object and the game application, initialised and
// waiting for the host's frame ticks and key events. Before all of that (after the log) the
// preloader goes on the stage over the loading pictures of the content store, which the scene
// container's loading overlays show too; the launcher is its main object: the bytes of
// content loaded at start-up reach its progress routine and then the page
// ("on_preload_progress"), the scripts' end of preloading its finished routine (once) and then
// the page ("on_preload_finished"). The host
// installs its services (clock, timers, render host) before it makes a launcher and keeps them
// while it lives.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/EnvironmentConfig.h"
#include "app/KestrelApplication.h"
#include "match3/app/GameApp.h"
#include "platform/PageBridge.h"
#include "shell/loading/LoadingArt.h"
#include "shell/loading/Preloader.h"

namespace match3 {

class GameLauncher {
public:
    GameLauncher(GameAppSettings settings, kestrel::HostDescription host);
    GameLauncher(const GameLauncher&) = delete;
    GameLauncher& operator=(const GameLauncher&) = delete;

    // The content store in a local folder laid out as in the application package: the index
    // "index/list" and the files under "index/".
    static std::shared_ptr<kestrel::IVirtualFileSystem> PackageStore(const std::string& folder);
    // The build's settings record that the package folder bundles as "settings.json", read
    // into the environment configuration. Every error names the record's file: a folder
    // without one, a file that cannot be read, a record that is not JSON or whose settings
    // are missing or malformed. The resource key is its ENCRYPTION_KEY.
    static constexpr const char* SettingsFile = "settings.json";
    // server: replaces the record's "server_base" (EnvironmentConfig::FromSettings).
    static kestrel::EnvironmentConfig PackageSettings(
        const std::string& folder, const std::optional<std::string>& server = {});

    // The host runtime's invocation event (the start's arguments, each re-activation's): the
    // invocation observer of the applications takes it; elsewhere it is refused with a
    // warning (sender "invoke").
    void invoke(const std::vector<std::string>& args);

    void frameTick() { application_.onFrameTick(); }
    void key(const kestrel::platform::KeyEvent& event) { application_.onKey(event); }

    kestrel::KestrelApplication& application() { return application_; }
    GameApp& game() { return game_; }

    // The content bytes last reported.
    int64_t contentBytes() const { return contentBytes_; }
    kestrel::Preloader& preloader() { return preloader_.preloader; }

    // The preloader's routines: the end of preloading (none: not told) and the content bytes
    // loaded so far.
    void setOnPreloadFinished(std::function<void()> callback) {
        onPreloadFinished_ = std::move(callback);
    }
    void setOnProgress(std::function<void(int64_t)> callback) { onProgress_ = std::move(callback); }

private:
    void onProgress(int64_t contentBytes);
    void onPreloadFinished();

    // The preloader, set up and told that the application is complete before anything of the
    // main object starts.
    struct ShownPreloader {
        ShownPreloader(const GameAppSettings& settings, const kestrel::HostDescription& host,
                       std::shared_ptr<const kestrel::LoadingArt> art);
        kestrel::Preloader preloader;
    };

    // The log handlers of ConfigureLog, installed before anything of the launcher logs and
    // removed after everything else of it is gone.
    struct InstalledLog {
        InstalledLog(const kestrel::KestrelConfig& config, bool web);
        ~InstalledLog();
        InstalledLog(const InstalledLog&) = delete;
        InstalledLog& operator=(const InstalledLog&) = delete;
    };

    // Embeds the host session; made after the log and before the framework.
    struct EmbeddedHost {
        EmbeddedHost(const GameAppSettings& settings, const kestrel::platform::SystemInfo& system);
    };

    // The settings' address opener, installed for OpenURL and the version checker while the
    // launcher lives.
    struct InstalledOpener {
        explicit InstalledOpener(kestrel::platform::IAddressOpener* opener);
        ~InstalledOpener();
        InstalledOpener(const InstalledOpener&) = delete;
        InstalledOpener& operator=(const InstalledOpener&) = delete;
    };

    InstalledLog log_;
    std::shared_ptr<kestrel::LoadingArt> loadingArt_;
    kestrel::platform::PageBridge* page_;
    ShownPreloader preloader_;
    EmbeddedHost hostSession_;
    InstalledOpener opener_;
    kestrel::KestrelApplication application_;
    GameApp game_;
    int64_t contentBytes_ = 0;
    std::function<void()> onPreloadFinished_;
    std::function<void(int64_t)> onProgress_;
};

}  // namespace match3
