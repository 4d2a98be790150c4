#pragma once
// The main start-up of the game on a host: the framework configuration (developer from the
// developer flag "developer"), the framework object and the game application, initialised
// and waiting for the host's frame ticks and key events. The host installs its services
// (clock, timers, render host) before it makes a launcher and keeps them while it lives.

#include <memory>
#include <string>

#include "app/KestrelApplication.h"
#include "match3/app/GameApp.h"

namespace match3 {

class GameLauncher {
public:
    GameLauncher(GameAppSettings settings, kestrel::HostDescription host);

    // The content store in a local folder laid out as in the application package: the index
    // "index/list" and the files under "index/".
    static std::shared_ptr<kestrel::IVirtualFileSystem> PackageStore(const std::string& folder);

    void frameTick() { application_.onFrameTick(); }
    void key(const kestrel::platform::KeyEvent& event) { application_.onKey(event); }

    kestrel::KestrelApplication& application() { return application_; }
    GameApp& game() { return game_; }

private:
    kestrel::KestrelApplication application_;
    GameApp game_;
};

}  // namespace match3
