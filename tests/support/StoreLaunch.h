#pragma once
// The application on a content store folder, on a headless host's stage of the given size, the
// host's frames driving it: how the store tests and the store benchmarks start a game. A test
// of the game against a server hands in the environment configuration (the server clients'
// addresses; none: no addresses) and the start parameters.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "match3/app/GameLauncher.h"
#include "match3/model/user/UserProfileTranslator.h"
#include "match3/service/matchmaking/MatchMaking.h"
#include "match3/service/replay/ReplaySubmit.h"
#include "platform/LocalRecords.h"
#include "platform/StorageFolder.h"
#include "platform/headless/HeadlessHost.h"
#include "support/TempFolder.h"

#if GEMVALE_SQLITE
#include "platform/sqlite/SqliteLocalRecords.h"
#endif

namespace match3::testsupport {

// A new, empty storage folder and local records in it while it lives: a run of a store that
// keeps an account and its save starts as on a new device, whatever earlier runs and other
// test processes stored.
class FreshStorage {
public:
    FreshStorage()
        : folder_(kestrel::testsupport::MakeTempFolder("gemvale-store")),
          previous_(kestrel::platform::StorageFolder::set(folder_)) {
#if GEMVALE_SQLITE
        records_.emplace(folder_);
        previousRecords_ = kestrel::platform::LocalRecords::install(&*records_);
#endif
    }
    ~FreshStorage() {
#if GEMVALE_SQLITE
        kestrel::platform::LocalRecords::install(previousRecords_);
        records_.reset();
#endif
        kestrel::platform::StorageFolder::set(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    FreshStorage(const FreshStorage&) = delete;
    FreshStorage& operator=(const FreshStorage&) = delete;

private:
    std::filesystem::path folder_;
    std::filesystem::path previous_;
#if GEMVALE_SQLITE
    std::optional<kestrel::platform::SqliteLocalRecords> records_;
    kestrel::platform::LocalRecords* previousRecords_ = nullptr;
#endif
};

// With an environment the game's server clients have their addresses (without, none). With a
// page the game runs as on a web page that hosts it (the parameters name its "embed").
inline std::unique_ptr<GameLauncher> LaunchStore(
    kestrel::platform::HeadlessHost& host, const std::string& store, int width, int height,
    std::shared_ptr<const kestrel::EnvironmentConfig> environment = {},
    kestrel::Record parameters = {}, kestrel::platform::PageBridge* page = nullptr) {
    host.stage().resize(width, height);
    kestrel::HostDescription description;
    description.system = {page ? "PlugIn" : "Desktop", "Linux 6.1", "1.0", 96};
    description.web = page != nullptr;
    description.screenWidth = width;
    description.screenHeight = height;
    description.applicationDirectory = "/opt/gemvale";
    description.stage = &host.stage();
    GameAppSettings settings{[store] { return GameLauncher::PackageStore(store); },
                             std::move(parameters), "", "", std::move(environment)};
    settings.page = page;
    auto launcher = std::make_unique<GameLauncher>(std::move(settings), description);
    host.setFrameHandler([game = launcher.get()] { game->frameTick(); });
    return launcher;
}

// A launch with an environment configures the match-making and replay-host addresses and the
// bad-word byte for the whole process; held around it, this puts them back as they were, so a
// later launch without one in the same process finds none.
class KeptServiceClients {
public:
    KeptServiceClients()
        : matchMaking_(MatchMaking::Configured()),
          replays_(ReplaySubmit::Configured()),
          scramble_(UserProfileTranslator::ScrambleByte()) {}
    ~KeptServiceClients() {
        MatchMaking::Configured() = matchMaking_;
        ReplaySubmit::Configured() = replays_;
        UserProfileTranslator::ScrambleByte() = scramble_;
    }
    KeptServiceClients(const KeptServiceClients&) = delete;
    KeptServiceClients& operator=(const KeptServiceClients&) = delete;

private:
    MatchMaking::Settings matchMaking_;
    ReplaySubmit::Settings replays_;
    uint8_t scramble_;
};

}  // namespace match3::testsupport
