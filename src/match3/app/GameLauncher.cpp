/*
 * Assembles the running game in one constructor and joins its parts. Small holder objects put
 * process-wide state in place, such as the log and the address opener, and take it back when they
 * are destroyed. Loading progress goes from the game's context to onProgress and
 * onPreloadFinished, which call a replaceable routine, at first the preloader's, and then tell the
 * page. Two static functions open a package folder's file store and its settings record.
 */
#include "match3/app/GameLauncher.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ane/TessaroANE.h"
#include "app/Platform.h"
#include "config/DeveloperData.h"
#include "error/Error.h"
#include "log/DebugFormat.h"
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
    // A missing flag or one that is not a boolean counts as off: the text "true" does not switch
    // the developer mode on.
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

// Because the log is held by an object, it is also removed when a part built after it throws in
// the launcher's constructor.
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
            // Each context is tried by itself: when the second cannot be opened, its slot stays as
            // it was and the third and fourth are still asked for.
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
    // The extension's facade is touched on Android alone; elsewhere the extensions keep their
    // defaults.
    if (platform.isAndroid())
        surroundings.extensions = AndroidExtensions();
    HostSession::Embed(settings.pageParameters, surroundings);
}

GameLauncher::InstalledOpener::InstalledOpener(kestrel::platform::IAddressOpener* opener) {
    // Two places keep the pointer without owning it, so both are set here and both are cleared in
    // the destructor; one left behind would point at an opener the host may have destroyed. A null
    // opener is passed on the same way.
    SetURLOpener(opener);
    kestrel::VersionChecker::SetAddressOpener(opener);
}

GameLauncher::InstalledOpener::~InstalledOpener() {
    SetURLOpener(nullptr);
    kestrel::VersionChecker::SetAddressOpener(nullptr);
}

namespace {

kestrel::platform::PageBridge* PageOf(const GameAppSettings& settings) {
    return settings.page ? settings.page : kestrel::platform::PageBridge::Instance();
}

// The loading pictures of the store; a store that cannot be made leaves them missing (the
// game's own start reports the store's failure).
std::shared_ptr<kestrel::LoadingArt> ReadLoadingArt(const GameAppSettings& settings) {
    std::shared_ptr<kestrel::IVirtualFileSystem> vfs;
    try {
        // An empty makeVFS would throw when called; the check keeps that from being logged as a
        // failure. Without a store Read is given null. The game's own store comes from a separate
        // call in createVFS.
        if (settings.makeVFS)
            vfs = settings.makeVFS();
    } catch (...) {
        kestrel::Log.warning("loading", "The loading pictures' store cannot be opened: $(error)",
                             kestrel::Record{{"error", kestrel::CurrentErrorText()}});
    }
    return kestrel::LoadingArt::Read(std::move(vfs));
}

kestrel::platform::IStage& StageOf(const kestrel::HostDescription& host) {
    // Checked here because the preloader takes the stage by reference, which cannot be null. The
    // error ends the launcher's construction.
    if (!host.stage)
        throw kestrel::Error("the host gives no stage");
    return *host.stage;
}

kestrel::PreloaderSettings PreloaderOf(const GameAppSettings& settings,
                                       const kestrel::HostDescription& host) {
    kestrel::PreloaderSettings out;
    out.page = PageOf(settings);
    out.desktopRuntime = host.system.playerType == "Desktop";
    if (const kestrel::Value* embed = settings.pageParameters.find("embed"))
        out.embed = embed->isString() ? embed->asString() : kestrel::DebugFormat::Format(*embed);
    if (settings.environment) {
        const kestrel::Value address = settings.environment->get("MARKETING_KIT_URL");
        if (address.isString())
            out.marketingKitAddress = address.asString();
    }
    out.opener = settings.addressOpener;
    return out;
}

}  // namespace

GameLauncher::ShownPreloader::ShownPreloader(const GameAppSettings& settings,
                                             const kestrel::HostDescription& host,
                                             std::shared_ptr<const kestrel::LoadingArt> art)
    : preloader(StageOf(host), std::move(art), PreloaderOf(settings, host)) {
    // The application is native: complete from the start.
    preloader.applicationComplete();
}

// Members are built in the order of their declaration, so that order must keep application_ after
// the parts that read host, and game_ after those that read settings: both arguments are moved
// away there. The pictures must likewise exist before preloader_ takes them.
GameLauncher::GameLauncher(GameAppSettings settings, kestrel::HostDescription host)
    : log_(MakeConfig(), host.web),
      loadingArt_(ReadLoadingArt(settings)),
      page_(PageOf(settings)),
      preloader_(settings, host, loadingArt_),
      hostSession_(settings, host.system),
      opener_(settings.addressOpener),
      application_(MakeConfig(), std::move(host)),
      game_(std::move(settings)) {
    // Must come before the calls on game_.context() below, which need the context that initialize
    // has the game create.
    application_.initialize(game_);
    setOnPreloadFinished([this] {
        // Takes itself off so that the preloader is finished once, even if a later reload signals
        // again. The lambda is not destroyed under itself, since onPreloadFinished runs a copy.
        setOnPreloadFinished(nullptr);
        preloader_.preloader.finish();
    });
    setOnProgress(
        [this](int64_t bytes) { preloader_.preloader.progress(static_cast<double>(bytes)); });
    game_.context().setLoadingArt(loadingArt_);
    game_.context().setOnPreload([this] { onPreloadFinished(); });
    game_.context().setOnProgress([this](int64_t bytes) { onProgress(bytes); });
}

void GameLauncher::invoke(const std::vector<std::string>& args) {
    // The game creates the observer where it runs as a standalone application. Elsewhere the
    // arguments are counted and dropped: two of them log a count of 2.
    if (AppInvokeObserver* observer = AppInvokeObserver::Instance()) {
        observer->onInvoke(args);
        return;
    }
    kestrel::Log.warning("invoke", "This host takes no invocation arguments; $(count) ignored",
                         kestrel::Record{{"count", static_cast<double>(args.size())}});
}

void GameLauncher::onProgress(int64_t contentBytes) {
    contentBytes_ = contentBytes;
    // Copies: a routine may replace itself while it runs.
    if (const auto progress = onProgress_)
        progress(contentBytes);
    // The page gets its arguments as a JSON array, so 1500 bytes go out as [1500].
    kestrel::Preloader::TellPage(page_, "on_preload_progress",
                                 "[" + std::to_string(contentBytes) + "]");
}

void GameLauncher::onPreloadFinished() {
    if (const auto finished = onPreloadFinished_)
        finished();
    kestrel::Preloader::TellPage(page_, "on_preload_finished");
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
    // Opened as binary so that the parser gets the file's bytes without line-end conversion.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in)
        throw kestrel::Error("the settings record " + path.string() + " cannot be read");
    try {
        return kestrel::EnvironmentConfig::FromJson(text.str(), server);
    } catch (const kestrel::Error& e) {
        // Adds the path, which the parser's own message cannot know: it is handed the text, not
        // the file.
        throw kestrel::Error("the settings record " + path.string() + ": " + e.what());
    }
}

}  // namespace match3
