#pragma once
// The application on a content store folder, on a headless host's stage of the given size, the
// host's frames driving it: how the store tests and the store benchmarks start a game.

#include <memory>
#include <string>

#include "match3/app/GameLauncher.h"
#include "platform/headless/HeadlessHost.h"

namespace match3::testsupport {

inline std::unique_ptr<GameLauncher> LaunchStore(kestrel::platform::HeadlessHost& host,
                                                 const std::string& store, int width, int height) {
    host.stage().resize(width, height);
    kestrel::HostDescription description;
    description.system = {"Desktop", "Linux 6.1", "1.0", 96};
    description.screenWidth = width;
    description.screenHeight = height;
    description.applicationDirectory = "/opt/gemvale";
    description.stage = &host.stage();
    auto launcher = std::make_unique<GameLauncher>(
        GameAppSettings{[store] { return GameLauncher::PackageStore(store); }, {}, ""},
        description);
    host.setFrameHandler([game = launcher.get()] { game->frameTick(); });
    return launcher;
}

}  // namespace match3::testsupport
