#include "match3/app/GameLauncher.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ane/TessaroANE.h"
#include "app/Platform.h"
#include "app/PreloadProgress.h"
#include "config/DeveloperData.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "match3/service/HostSession.h"
#include "match3/service/app/AppInvokeObserver.h"
#include "match3/service/app/OpenURL.h"
#include "platform/PageBridge.h"
#include "updater/VersionChecker.h"
#include "vfs/android/AndroidFS.h"
#include "vfs/android/FolderPackageReader.h"

namespace match3 {
namespace {

kestrel::KestrelConfig MakeConfig() {
    kestrel::KestrelConfig config;
    std::optional<kestrel::Value> developer = kestrel::DeveloperData::Instance().read("developer");
    config.developer = developer && developer->isBool() && developer->asBool();
    // No alternative runtime exists here, so the flag alone allows the console.
    config.allowConsole = config.developer;
    config.colorCode = 0xff3a7f;
    return config;
}

}  // namespace

GameLauncher::InstalledLog::InstalledLog(const kestrel::KestrelConfig& config, bool web) {
    kestrel::KestrelApplication::ConfigureLog(config, web);
}

GameLauncher::InstalledLog::~InstalledLog() {
    kestrel::KestrelApplication::RemoveLog();
}

namespace {

// The social and debug contexts of the Android application, from the extension's facade;
// one that cannot be opened stays null (logged), and its service is left out.
HostSession::Surroundings::Extensions AndroidExtensions() {
    HostSession::Surroundings::Extensions extensions;
    kestrel::TessaroANE& ane = kestrel::TessaroANE::Instance();
    auto take = [](const char* what, auto get, auto& slot) {
        try {
            slot = get();
        } catch (...) {
            kestrel::Log.warning(
                "host", "The native $(context) context cannot be opened: $(error)",
                kestrel::Record{{"context", what}, {"error", kestrel::CurrentErrorText()}});
        }
    };
    take(
        "facebook", [&] { return ane.getFacebook(); }, extensions.facebook);
    take(
        "vk", [&] { return ane.getVK(); }, extensions.vk);
    take(
        "ok", [&] { return ane.getOK(); }, extensions.ok);
    take(
        "debug", [&] { return ane.getDebug(); }, extensions.debug);
    return extensions;
}

}  // namespace

GameLauncher::EmbeddedHost::EmbeddedHost(const GameAppSettings& settings,
                                         const kestrel::platform::SystemInfo& system) {
    const kestrel::Platform platform = kestrel::Platform::Detect(system);
    HostSession::Surroundings surroundings{
        platform, settings.page ? settings.page : kestrel::platform::PageBridge::Instance(),
        kestrel::DeveloperData::Instance(), settings.androidEmbed, settings.environment.get()};
    if (platform.isAndroid())
        surroundings.extensions = AndroidExtensions();
    HostSession::Embed(settings.pageParameters, surroundings);
}

GameLauncher::InstalledOpener::InstalledOpener(kestrel::platform::IAddressOpener* opener) {
    SetURLOpener(opener);
    kestrel::VersionChecker::SetAddressOpener(opener);
}

GameLauncher::InstalledOpener::~InstalledOpener() {
    SetURLOpener(nullptr);
    kestrel::VersionChecker::SetAddressOpener(nullptr);
}

GameLauncher::GameLauncher(GameAppSettings settings, kestrel::HostDescription host)
    : log_(MakeConfig(), host.web),
      hostSession_(settings, host.system),
      opener_(settings.addressOpener),
      desktopRuntime_(host.system.playerType == "Desktop"),
      application_(MakeConfig(), std::move(host)),
      game_(std::move(settings)) {
    application_.initialize(game_);
    game_.context().setOnProgress([this](int64_t bytes) { onProgress(bytes); });
}

void GameLauncher::invoke(const std::vector<std::string>& args) {
    if (AppInvokeObserver* observer = AppInvokeObserver::Instance()) {
        observer->onInvoke(args);
        return;
    }
    kestrel::Log.warning("invoke", "This host takes no invocation arguments; $(count) ignored",
                         kestrel::Record{{"count", static_cast<double>(args.size())}});
}

void GameLauncher::onProgress(int64_t contentBytes) {
    contentBytes_ = contentBytes;
    // The package is on the device: no bytes of an application file are counted.
    preloadFill_ =
        kestrel::PreloadProgress::Fill(static_cast<double>(contentBytes), 0, desktopRuntime_);
}

std::shared_ptr<kestrel::IVirtualFileSystem> GameLauncher::PackageStore(const std::string& folder) {
    return std::make_shared<kestrel::AndroidFS>(
        std::make_shared<kestrel::FolderPackageReader>(folder), "app:/", "index/list");
}

kestrel::EnvironmentConfig GameLauncher::PackageSettings(const std::string& folder,
                                                         const std::optional<std::string>& server) {
    const std::filesystem::path path = std::filesystem::path(folder) / SettingsFile;
    if (!std::filesystem::exists(path))
        throw kestrel::Error("the settings record " + path.string() + " is missing");
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in)
        throw kestrel::Error("the settings record " + path.string() + " cannot be read");
    try {
        return kestrel::EnvironmentConfig::FromJson(text.str(), server);
    } catch (const kestrel::Error& e) {
        throw kestrel::Error("the settings record " + path.string() + ": " + e.what());
    }
}

}  // namespace match3
