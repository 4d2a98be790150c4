#pragma once
// The framework object: installs the log handlers, registers promise processing with the
// asynchronous queue, turns the host's frame ticks into the fixed start-up sequence and then
// into the per-frame work of green threads and the queue. Errors that escape that work go to
// the uncaught-error handler; the application carries on.
//
// Start-up, on the third frame tick after initialize(listener):
//   the key state follows the key events; session tracking starts (a new session after 600 s
//   away); info "PreInit"; the listener's onPreInit; the system lines "OS: ...",
//   "Runtime: ...@...", "Resolution: WxH@dpi", then "Application
//   directory: ..." and "Application storage: ..." (or, in the web build, "No filesystem
//   object access"); the framework object becomes a resource of the context's render device;
//   the context makes the scene container over the host's stage (which initialises the
//   device, and so asks the host for a GPU context), with the configuration's anti-aliasing
//   and depth-and-stencil switch; the frame work starts at the next tick; the context's
//   initialize with the container; info "Waiting for the GPU context".
// The first acquired GPU context logs "Initialization done" and calls onInitialized; a later
// loss and restore calls nothing. Every log line here has the sender "app".
//
// The container listens to the stage, and hosts run the stage's frame before their frame
// handler, which calls onFrameTick: the container's frame (update, scene listeners, drawing)
// comes first, then the green threads and the asynchronous queue.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/IKestrelApplicationListener.h"
#include "platform/Input.h"
#include "platform/Stage.h"
#include "platform/SystemInfo.h"

namespace kestrel {

class Console;

struct KestrelConfig {
    bool developer = true;
    // The developer console exists (developer builds only): the developer flag "developer".
    bool allowConsole = false;
    int32_t antiAlias = 0;
    bool depthAndStencil = true;
    int32_t colorCode = 0;
    int32_t logBufferSize = 1048576;
};

// What the host tells the framework object about itself for the system lines.
struct HostDescription {
    platform::SystemInfo system;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    bool web = false;
    std::string applicationDirectory;
    // The surface the scene draws on; the host keeps it while the framework object lives.
    platform::IStage* stage = nullptr;
};

// The listener's context (and its render device) must outlive the framework object's frames.
class KestrelApplication : public IRenderResource {
public:
    using KeyListener = std::function<void(const platform::KeyEvent&)>;

    explicit KestrelApplication(KestrelConfig config = {}, HostDescription host = {});
    ~KestrelApplication() override;

    // Installs the log handlers on Log: a TraceLog when the configuration's developer flag is
    // set, then a RotationInMemLog(logBufferSize, 3) for the web build or a
    // RotationFileLog(logBufferSize, 3) otherwise, which also becomes Log's buffer. Calling it
    // again replaces what an earlier call installed.
    static void ConfigureLog(const KestrelConfig& config, bool web);
    // Removes and destroys what ConfigureLog installed (at exit, and between tests).
    static void RemoveLog();

    // Registers Promise::Process as a permanent function of the asynchronous queue; a second
    // call fails with "already initialized".
    void initialize();
    // initialize(), then asks the listener for the context and counts frame ticks towards the
    // start-up sequence. A host without a stage is refused ("the host gives no stage").
    void initialize(IKestrelApplicationListener& listener);
    bool initialized() const { return initialized_; }
    bool started() const { return started_; }
    bool running() const { return acquiredOnce_; }

    // The host's frame tick: the start-up count, then (once started) the frame work.
    void onFrameTick();
    // One frame: the green threads' frame, then a drain of the asynchronous queue; an error
    // raised by either is logged by the uncaught-error handler and the rest of the frame runs.
    void onFrame();

    // A key event of the stage: the key state first, then the key listeners in order added.
    void onKey(const platform::KeyEvent& event);
    void addKeyListener(KeyListener listener) { keyListeners_.push_back(std::move(listener)); }

    // The reload of the running game: the context's reset and reload, then the listener's reset.
    // The console's script machine is dropped first and made again over the new context.
    void reset();

    // The developer console (developer builds with allowConsole): made at the start-up
    // sequence with showConsole as its error callback, so the first error line opens it. The
    // key 192 toggles it (and reaches no key listener); shown by the key, it gets a script
    // machine of the context when it has none. Null where there is no console.
    Console* console() const;
    void showConsole();
    void toggleConsole();

    PromisePtr on_context_acquired(RenderDevice& device) override;
    void on_context_lost(RenderDevice&) override {}

    const KestrelConfig& config() const { return config_; }
    const HostDescription& host() const { return host_; }
    IApplicationContext* context() const { return context_; }
    // The context's scene container; null before the start-up sequence.
    ISceneContainer* sceneContainer() const { return scene_; }

    static constexpr int FramesToSkip = 2;
    static constexpr double SessionResetSeconds = 600;

private:
    void startUp();
    void logSystemInfo();

    KestrelConfig config_;
    HostDescription host_;
    IKestrelApplicationListener* listener_ = nullptr;
    IApplicationContext* context_ = nullptr;
    ISceneContainer* scene_ = nullptr;
    std::vector<KeyListener> keyListeners_;
#if defined(GEMVALE_DEVELOPER)
    std::unique_ptr<Console> console_;
#endif
    int framesToSkip_ = FramesToSkip;
    bool initialized_ = false;
    bool started_ = false;
    bool acquiredOnce_ = false;
};

}  // namespace kestrel
