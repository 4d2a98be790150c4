/*
 * Drives the program from the host's frame ticks: onFrameTick counts down, runs startUp once and
 * from then on hands each tick to onFrame. The listener supplies the context, and the context
 * supplies the render device and the scene container; this object keeps plain pointers and owns
 * none of them. The arrival of the GPU context, reported through on_context_acquired, is what
 * finally calls the listener's onInitialized. The log handlers live outside the object in a static
 * holder, so they can be installed before it exists.
 */
#include "app/KestrelApplication.h"

#include "app/Device.h"
#include "app/Session.h"
#include "app/console/Console.h"
#include "async/Async.h"
#include "async/GreenThreadScheduler.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "log/RotationFileLog.h"
#include "log/RotationInMemLog.h"
#include "log/TraceLog.h"
#include "log/UncaughtErrorHandler.h"
#include "platform/StorageFolder.h"
#include "promise/Promise.h"

namespace kestrel {
namespace {

// The handlers ConfigureLog installed; they leave Log before they are destroyed, also at exit.
struct InstalledLog {
    ~InstalledLog() { clear(); }
    // Log is given raw pointers, so everything is detached from it before the handlers are
    // destroyed. Calling this with nothing installed does nothing.
    void clear() {
        ILogBuffer* buffer = Log.getLogBuffer();
        // Only a buffer installed here is withdrawn; one set by other code stays. The null test
        // matters because an absent buffer would otherwise equal an unset memory or file pointer.
        if (buffer && (buffer == memory.get() || buffer == file.get()))
            Log.setLogBuffer(nullptr);
        if (trace)
            Log.removeHandler(trace.get());
        if (memory)
            Log.removeHandler(memory.get());
        if (file)
            Log.removeHandler(file.get());
        trace.reset();
        memory.reset();
        file.reset();
    }

    std::unique_ptr<TraceLog> trace;
    std::unique_ptr<RotationInMemLog> memory;
    std::unique_ptr<RotationFileLog> file;
};

InstalledLog& installed() {
    static InstalledLog log;
    return log;
}

}  // namespace

void KestrelApplication::ConfigureLog(const KestrelConfig& config, bool web) {
    RemoveLog();
    InstalledLog& log = installed();
    if (config.developer) {
        log.trace = std::make_unique<TraceLog>();
        Log.addHandler(log.trace.get());
    }
    if (web) {
        log.memory = std::make_unique<RotationInMemLog>(config.logBufferSize, 3);
        Log.addHandler(log.memory.get());
        Log.setLogBuffer(log.memory.get());
    } else {
        log.file = std::make_unique<RotationFileLog>(config.logBufferSize, 3);
        Log.addHandler(log.file.get());
        Log.setLogBuffer(log.file.get());
    }
}

void KestrelApplication::RemoveLog() {
    installed().clear();
}

KestrelApplication::KestrelApplication(KestrelConfig config, HostDescription host)
    : config_(config), host_(std::move(host)) {}

KestrelApplication::~KestrelApplication() = default;

#if defined(GEMVALE_DEVELOPER)
Console* KestrelApplication::console() const {
    return console_.get();
}

void KestrelApplication::showConsole() {
    if (console_ && host_.stage && !console_->isShowed())
        console_->show(*host_.stage);
}

void KestrelApplication::toggleConsole() {
    if (!console_ || !host_.stage)
        return;
    if (console_->isShowed()) {
        console_->hide();
        return;
    }
    // showConsole does not do this, so a console opened by an error line has no script machine
    // until reset provides one or the key hides it and opens it again.
    if (!console_->scriptMachine() && context_)
        console_->setScriptMachine(context_->createScriptMachine());
    console_->show(*host_.stage);
}
#else
Console* KestrelApplication::console() const {
    return nullptr;
}
void KestrelApplication::showConsole() {}
void KestrelApplication::toggleConsole() {}
#endif

void KestrelApplication::initialize() {
    if (initialized_)
        throw Error("already initialized");
    // Registered before the flag is set: if this throws, initialized_ stays false and initialize
    // can be called again.
    Async::Instance().registerPermanent([] { return Promise::Process(); });
    initialized_ = true;
}

void KestrelApplication::initialize(IKestrelApplicationListener& listener) {
    // Checked before anything is registered, so a refused host leaves the object uninitialised.
    if (!host_.stage)
        throw Error("the host gives no stage");
    initialize();
    listener_ = &listener;
    context_ = &listener.createContext();
}

void KestrelApplication::onFrameTick() {
    if (started_) {
        onFrame();
        return;
    }
    // Ticks that come before a listener is set are ignored and do not use up the count.
    if (!listener_)
        return;
    // The old value is compared: with FramesToSkip at 2 the ticks see 2, 1 and 0, so the third one
    // starts up.
    if (framesToSkip_-- == 0)
        startUp();
}

void KestrelApplication::startUp() {
    // Set before the work, so the sequence is entered at most once: even if a step below throws,
    // the next tick goes to onFrame.
    started_ = true;
#if defined(GEMVALE_DEVELOPER)
    if (config_.allowConsole && !console_)
        console_ = std::make_unique<Console>([this] { showConsole(); });
#endif
    Session::Instance().startTracking(SessionResetSeconds);
    Log.info("app", "PreInit");
    listener_->onPreInit(*this);
    logSystemInfo();
    RenderDevice& device = context_->render_device();
    // Must come before createSceneContainer, which initialises the device and so requests the GPU
    // context that on_context_acquired waits for.
    device.add_resource(this);
    scene_ =
        &context_->createSceneContainer(*host_.stage, config_.antiAlias, config_.depthAndStencil);
    context_->initialize(scene_);
    Log.info("app", "Waiting for the GPU context");
}

void KestrelApplication::logSystemInfo() {
    const platform::SystemInfo& system = host_.system;
    Log.info("app", "OS: $(os)", Record{{"os", system.osText}});
    Log.info("app", "Runtime: $(player)@$(version)",
             Record{{"player", system.playerType}, {"version", system.versionText}});
    Log.info("app", "Resolution: $(width)x$(height)@$(dpi)",
             Record{{"width", host_.screenWidth},
                    {"height", host_.screenHeight},
                    {"dpi", system.screenDpi}});
    if (host_.web) {
        Log.info("app", "No filesystem object access");
        return;
    }
    Log.info("app", "Application directory: $(dir)", Record{{"dir", host_.applicationDirectory}});
    const std::string storage = platform::StorageFolder::path().string();
    Log.info("app", "Application storage: $(dir)", Record{{"dir", storage}});
    // A read-only folder earns a warning only; start-up goes on.
    if (platform::StorageFolder::IsReadOnly(storage))
        Log.warning("app",
                    "The storage folder $(dir) is read-only: its records are read, none is "
                    "written",
                    Record{{"dir", storage}});
}

// Ends the wait begun in startUp. The null promise tells of no asynchronous work on either path.
PromisePtr KestrelApplication::on_context_acquired(RenderDevice& device) {
    if (acquiredOnce_)
        return nullptr;
    // Set before the listener is called, so running() is already true inside onInitialized.
    acquiredOnce_ = true;
    device.remove_resource(this);
    Log.info("app", "Initialization done");
    listener_->onInitialized(*this, scene_);
    return nullptr;
}

void KestrelApplication::onKey(const platform::KeyEvent& event) {
    if (event.down)
        GlobalKeyState::Instance().keyDown(event.keyCode);
    else
        GlobalKeyState::Instance().keyUp(event.keyCode);
#if defined(GEMVALE_DEVELOPER)
    if (console_ && event.keyCode == platform::keys::Backquote) {
        // Only the press toggles, but the release returns here as well, so key listeners see
        // neither half of the stroke. The global key state above has recorded both.
        if (event.down)
            toggleConsole();
        return;
    }
#endif
    // The loop runs over a copy because a listener may call addKeyListener, which can reallocate
    // the vector; a listener added that way hears the next event first.
    std::vector<KeyListener> current = keyListeners_;
    for (const KeyListener& listener : current)
        listener(event);
}

// Works on the same context, scene container and listener as before: startUp is not run again and
// onInitialized is not repeated.
void KestrelApplication::reset() {
    if (!context_)
        throw Error("reset before initialize");
#if defined(GEMVALE_DEVELOPER)
    if (console_)
        console_->setScriptMachine(nullptr);
#endif
    context_->reset();
    context_->reload();
    listener_->reset();
#if defined(GEMVALE_DEVELOPER)
    if (console_)
        console_->setScriptMachine(context_->createScriptMachine());
#endif
}

void KestrelApplication::onFrame() {
    // Each half has its own try block, so an exception from a green thread does not cost the queue
    // its turn. Promise processing belongs to the second half, through the function initialize
    // registered, so promises settled by green threads can be handled in the same frame.
    try {
        GreenThreadScheduler::Instance().processFrame();
    } catch (...) {
        UncaughtErrorHandler::handle(std::current_exception());
    }
    try {
        Async::Instance().process();
    } catch (...) {
        UncaughtErrorHandler::handle(std::current_exception());
    }
}

}  // namespace kestrel
