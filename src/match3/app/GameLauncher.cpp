#include "match3/app/GameLauncher.h"

#include "app/DeveloperData.h"
#include "vfs/android/AndroidFS.h"
#include "vfs/android/FolderPackageReader.h"

namespace match3 {
namespace {

kestrel::KestrelConfig MakeConfig() {
    kestrel::KestrelConfig config;
    std::optional<kestrel::Value> developer = kestrel::DeveloperData::Instance().read("developer");
    config.developer = developer && developer->isBool() && developer->asBool();
    config.colorCode = 0xff3a7f;
    return config;
}

}  // namespace

GameLauncher::GameLauncher(GameAppSettings settings, kestrel::HostDescription host)
    : application_(MakeConfig(), std::move(host)), game_(std::move(settings)) {
    application_.initialize(game_);
}

std::shared_ptr<kestrel::IVirtualFileSystem> GameLauncher::PackageStore(const std::string& folder) {
    return std::make_shared<kestrel::AndroidFS>(
        std::make_shared<kestrel::FolderPackageReader>(folder), "app:/", "index/list");
}

}  // namespace match3
