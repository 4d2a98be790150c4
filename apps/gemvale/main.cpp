// The application: starts the game on a content store folder (the index "index/list" and the
// files under "index/"), runs the start script "/scripts/startup.lua" and ticks the scripts'
// application controller. Headless when no display is present or with --headless (a fake
// clock, 16 ms a frame, for --frames frames, else until the scripts close the run through
// "core.input".RequestClose, at most 36000 frames); otherwise in an SDL window until it is
// closed (by the player or the scripts).
//
//   gemvale [--headless] [--frames N] [--param key=value]... STORE [ARG]...
//   gemvale --help
//
// Developer builds also take --as-android (the run is the Android application's: its system
// record, its host services) and --fake-extension FILE (the native extension's half played
// from the script in FILE; functions it does not answer answer null and are logged).
// The arguments after STORE reach the game as an invocation once it has started: a path
// ending in ".match3" opens that level in the editor (the start script's OpenEditor).
//
// The store folder also bundles the build's settings record ("settings.json"), whose
// encryption key becomes the resource key and whose ANDROID_EMBED names the Android store. Every
// log line goes to standard output (and to the log file of the storage folder). Exit status, as
// gemvale_play's and gemvale_field's: 0 (also after --help, which prints the usage), 1 when the
// start script failed, 2 for a bad command line, 3 when the store or its settings record is
// missing, malformed or incomplete.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ApplicationHosts.h"
#include "app/KestrelApplication.h"
#include "app/ScriptedAndroid.h"
#include "app/WindowResizer.h"
#include "log/DebugFormat.h"
#include "log/Logger.h"
#include "log/UncaughtErrorHandler.h"
#include "match3/app/GameLauncher.h"
#include "platform/headless/HeadlessHost.h"
#if defined(GEMVALE_SDL)
#include "platform/sdl/SdlHost.h"
#endif

namespace {

using kestrel::Log;

class StdoutLog : public kestrel::ILogHandler {
public:
    bool willAccept(const kestrel::LogLevel&) override { return true; }
    void log(const kestrel::LogLevel& level, std::string_view sender, std::string_view tmpl,
             const kestrel::Value& data) override {
        if (sender == "lua-startup" && tmpl.starts_with("Startup script failed"))
            startupFailed = true;
        std::printf("%s %.*s: %s\n", level.name(), static_cast<int>(sender.size()), sender.data(),
                    kestrel::DebugFormat::FormatMessage(tmpl, data).c_str());
        std::fflush(stdout);
    }
    bool startupFailed = false;
};

struct Options {
    bool headless = false;
    int64_t frames = -1;
    kestrel::Record page;
    std::string store;
    bool asAndroid = false;
    std::string fakeExtension;
    // Replaces the settings record's game-server base address.
    std::optional<std::string> server;
    // Handed to the game's invocation observer after start-up.
    std::vector<std::string> invoke;
};

#if defined(GEMVALE_DEVELOPER)
constexpr const char* kUsage =
    "usage: gemvale [--headless] [--frames N] [--param key=value]... [--server URL]\n"
    "               [--as-android] [--fake-extension FILE] STORE [ARG]...\n"
    "       gemvale --help\n";
#else
constexpr const char* kUsage =
    "usage: gemvale [--headless] [--frames N] [--param key=value]... [--server URL]\n"
    "               STORE [ARG]...\n"
    "       gemvale --help\n";
#endif

constexpr const char* kHelp =
    "Starts the game on the content store in the folder STORE (its index \"index/list\", the\n"
    "files under \"index/\" and the settings record \"settings.json\").\n"
    "\n"
    "  --headless          run without a window (also when no display is present)\n"
    "  --frames N          stop after N frames (headless: when the scripts close the run,\n"
    "                      at most 36000 frames, unless given)\n"
    "  --param key=value   a page parameter for the game; may be repeated\n"
    "  --server URL        the game server in place of the settings record's server_base:\n"
    "                      https, or http on 127.0.0.1 or [::1] (a test server)\n"
#if defined(GEMVALE_DEVELOPER)
    "  --as-android        run as the Android application (developer builds)\n"
    "  --fake-extension FILE\n"
    "                      play the native extension from the script FILE (developer builds)\n"
#endif
    "  --help              print this help and exit\n"
    "\n"
    "Arguments after STORE reach the game once it has started: LEVEL.match3 opens that level\n"
    "in the editor (developer builds).\n"
    "\n"
    "Exit status (the same for gemvale_play and gemvale_field): 0, 1 when the start script\n"
    "failed, 2 for a bad command line, 3 when the store or its settings record is missing,\n"
    "malformed or incomplete.\n";

int Usage(const char* problem) {
    std::fprintf(stderr, "gemvale: %s\n(gemvale --help lists the options)\n", problem);
    return 2;
}

int Help() {
    std::printf("%s\n%s", kUsage, kHelp);
    return 0;
}

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

kestrel::HostDescription Describe(const Options& options, kestrel::platform::IStage& stage,
                                  int32_t width, int32_t height) {
    kestrel::HostDescription host;
    host.stage = &stage;
    host.system = kestrel::platform::SystemInfo::Current();
    host.screenWidth = width;
    host.screenHeight = height;
    host.applicationDirectory = std::filesystem::absolute(options.store).string();
    return host;
}

match3::GameAppSettings Settings(const Options& options, const kestrel::EnvironmentConfig& config) {
    const std::string store = options.store;
    return {[store] { return match3::GameLauncher::PackageStore(store); }, options.page,
            config.text("ENCRYPTION_KEY"), config.text("ANDROID_EMBED"),
            std::make_shared<kestrel::EnvironmentConfig>(config)};
}

// A run that ends (its frames played, or its window closed) deactivates before it exits, as
// a desktop window does when it closes: the session then records a clean end, and the next
// start does not report an unexpected exit.
void EndRun(kestrel::AIRApplication& activity) {
    activity.onDeactivated();
    activity.onExiting();
}

// The arguments after the store, a level path made absolute (the editor opens native paths).
void Invoke(match3::GameLauncher& launcher, const Options& options) {
    if (options.invoke.empty())
        return;
    std::vector<std::string> args = options.invoke;
    if (args.front().ends_with(".match3"))
        args.front() = std::filesystem::absolute(args.front()).lexically_normal().string();
    launcher.invoke(args);
}

// Ten minutes of 16 ms frames: a headless run whose scripts never close it still ends.
constexpr int64_t HeadlessFrameLimit = 36000;

int RunHeadless(const Options& options, const kestrel::EnvironmentConfig& config, StdoutLog& out) {
    kestrel::platform::HeadlessHost host;
    host.stage().resize(960, 640);
    host.setUncaughtErrorHandler(
        [](std::exception_ptr e) { kestrel::UncaughtErrorHandler::handle(e); });
    kestrel::AIRApplication activity;
    match3::GameLauncher launcher(Settings(options, config),
                                  Describe(options, host.stage(), 960, 640));
    host.setFrameHandler([&] { launcher.frameTick(); });
    Invoke(launcher, options);
    const int64_t frames = options.frames < 0 ? HeadlessFrameLimit : options.frames;
    for (int64_t i = 0; i < frames && !host.stage().closeRequested(); ++i)
        host.tick(16);
    EndRun(activity);
    return out.startupFailed ? 1 : 0;
}

#if defined(GEMVALE_SDL)
int RunWindowed(const Options& options, const kestrel::EnvironmentConfig& config, StdoutLog& out,
                std::unique_ptr<kestrel::platform::SdlHost> host) {
    host->setUncaughtErrorHandler(
        [](std::exception_ptr e) { kestrel::UncaughtErrorHandler::handle(e); });
    if (!host->audioProblem().empty())
        Log.warning("app", "No audio output ($(reason)); sounds are silent",
                    kestrel::Record{{"reason", host->audioProblem()}});
    kestrel::AIRApplication activity(&host->window());
    // The developer commands that resize the window and copy the texts reach the desktop.
    kestrel::WindowResizer::Installed desktop(&host->window(), host.get());
    const kestrel::platform::WindowBounds bounds = host->window().bounds();
    match3::GameAppSettings settings = Settings(options, config);
    settings.addressOpener = host.get();
    match3::GameLauncher launcher(std::move(settings),
                                  Describe(options, host->stage(), bounds.width, bounds.height));
    host->setFrameHandler([&] { launcher.frameTick(); });
    Invoke(launcher, options);
    host->setKeyHandler([&](const kestrel::platform::KeyEvent& e) { launcher.key(e); });
    host->setWindowEvents(&activity);
    host->setActivityHandler([&](bool active) {
        if (active)
            activity.onActivated();
        else
            activity.onDeactivated();
    });
    host->run(options.frames < 0 ? 0 : options.frames);
    EndRun(activity);
    return out.startupFailed ? 1 : 0;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            return Help();
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames" && i + 1 < argc) {
            char* end = nullptr;
            options.frames = std::strtoll(argv[++i], &end, 10);
            if (!end || *end || options.frames < 0)
                return Usage("--frames takes a count of frames");
        } else if (arg == "--param" && i + 1 < argc) {
            const std::string pair = argv[++i];
            const size_t eq = pair.find('=');
            if (eq == std::string::npos || eq == 0)
                return Usage("--param takes key=value");
            options.page.set(pair.substr(0, eq), pair.substr(eq + 1));
        } else if (arg == "--server" && i + 1 < argc) {
            options.server = argv[++i];
            if (!kestrel::EnvironmentConfig::IsServerOverride(*options.server))
                return Usage(
                    "--server takes an https address, or http on 127.0.0.1 or [::1], "
                    "without a path");
#if defined(GEMVALE_DEVELOPER)
        } else if (arg == "--as-android") {
            options.asAndroid = true;
        } else if (arg == "--fake-extension" && i + 1 < argc) {
            options.fakeExtension = argv[++i];
#endif
        } else if (!options.store.empty()) {
            options.invoke.push_back(arg);
        } else if (arg.starts_with("--")) {
            return Usage(("unknown option " + arg).c_str());
        } else {
            options.store = arg;
        }
    }
    if (options.store.empty())
        return Usage("no content store folder given");
    // Before anything detects the platform or opens a context.
    if (options.asAndroid)
        kestrel::platform::SystemInfo::Install(kestrel::ScriptedAndroid::System());
    std::unique_ptr<kestrel::platform::ScriptedNativeExtension> extension;
    if (!options.fakeExtension.empty()) {
        try {
            extension = std::make_unique<kestrel::platform::ScriptedNativeExtension>(
                kestrel::ScriptedAndroid::ReadScript(options.fakeExtension));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "gemvale: %s\n", e.what());
            return 2;
        }
        kestrel::platform::NativeExtension::install(extension.get());
    }
    if (!std::filesystem::is_regular_file(std::filesystem::path(options.store) / "index" /
                                          "list")) {
        std::fprintf(stderr, "gemvale: no content store at %s (index/list is missing)\n",
                     options.store.c_str());
        return 3;
    }

    std::optional<kestrel::EnvironmentConfig> config;
    try {
        config = match3::GameLauncher::PackageSettings(options.store, options.server);
    } catch (const std::exception& e) {
        // The error names the record's file.
        std::fprintf(stderr, "gemvale: %s\n", e.what());
        return 3;
    }
    StdoutLog out;
    Log.addHandler(&out);
    int status = 0;
#if defined(GEMVALE_SDL)
    std::unique_ptr<kestrel::platform::SdlHost> window;
    if (!options.headless && HasDisplay()) {
        try {
            window = std::make_unique<kestrel::platform::SdlHost>("Gemvale", 960, 640);
        } catch (const std::exception& e) {
            Log.warning("app", "No window ($(reason)); running headless",
                        kestrel::Record{{"reason", e.what()}});
        }
    }
    status = window ? RunWindowed(options, *config, out, std::move(window))
                    : RunHeadless(options, *config, out);
#else
    (void)HasDisplay;
    status = RunHeadless(options, *config, out);
#endif
    Log.removeHandler(&out);
    if (extension)
        kestrel::platform::NativeExtension::install(nullptr);
    return status;
}
