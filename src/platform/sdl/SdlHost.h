#pragma once
// The desktop host runtime over SDL: the real clock and timers, one window, its key and window
// events, the window's stage, the clipboard and opening addresses. Each frame pumps the
// events (the stage hears each of them), fires the timers now due, delivers a requested render
// context (once the window exists; there is no renderer yet, so the driver reads "SDL window,
// no renderer"), runs the stage's frame and then the frame handler, then waits for the rest of
// a frame at the stage's rate (FramePacer: on a microsecond grid, or on the display's refresh
// where the swap waits for it at that rate). Each picture gets the stage's painted layers and then
// the text-entry field drawn over it just before the swap. While it lives it is the installed
// platform and render host, and its SdlAudioOutput the installed sound output; without an audio
// device the sounds stay on the silent output and audioProblem() says why.

#include <functional>
#include <memory>
#include <string>

#include "platform/Desktop.h"
#include "platform/FramePacer.h"
#include "platform/Input.h"
#include "platform/Platform.h"
#include "platform/RenderContext.h"
#include "platform/TimerQueue.h"
#include "platform/posix/PosixServices.h"
#include "platform/sdl/SdlAudioOutput.h"
#include "platform/sdl/SdlGpuContext.h"
#include "platform/sdl/SdlStage.h"
#include "platform/sdl/SdlWindow.h"

namespace kestrel::platform {

class SdlHost : public IClipboard, public IAddressOpener {
public:
    // Raises std::runtime_error with SDL's message when video cannot start or the window cannot
    // be made (no display).
    SdlHost(const std::string& title, int32_t width, int32_t height);
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    SdlWindow& window() { return *window_; }
    SdlStage& stage() { return *stage_; }
    // Why there is no audio output, or empty when there is one.
    const std::string& audioProblem() const { return audioProblem_; }

    void setFrameHandler(std::function<void()> handler) { frameHandler_ = std::move(handler); }
    void setKeyHandler(std::function<void(const KeyEvent&)> handler) {
        keyHandler_ = std::move(handler);
    }
    void setWindowEvents(IWindowEvents* events) { windowEvents_ = events; }
    // true when the window gains the input focus, false when it loses it.
    void setActivityHandler(std::function<void(bool)> handler) {
        activityHandler_ = std::move(handler);
    }
    // Receives every error that escapes a timer, an event handler or the frame handler.
    void setUncaughtErrorHandler(std::function<void(std::exception_ptr)> handler) {
        errorHandler_ = handler;
        stage_->setErrorHandler(std::move(handler));
    }

    // Runs frames until the window is closed (or quit() is called); at most maxFrames when it
    // is positive. Returns the number of frames run.
    int64_t run(int64_t maxFrames = 0);
    void quit() { quit_ = true; }
    // The host that lives now (the latest made), or null: an orderly exit of the application
    // runs its pre-exit work and then quits it.
    static SdlHost* Running();

    std::optional<std::string> getText() override;
    void setText(const std::string& text) override;
    void open(const std::string& address) override;

private:
    void pumpEvents();
    // Whether the swap waits for a refresh of the window's display at the stage's rate.
    bool displaySynced() const;
    void guarded(const std::function<void()>& f);

    SteadyClock clock_;
    TimerQueue timers_{clock_};
    LocalDateText date_;
    Services previous_;
    IRenderHost* previousRender_ = nullptr;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<SdlStage> stage_;
    std::unique_ptr<SdlAudioOutput> audio_;
    IAudioOutput* previousAudio_ = nullptr;
    std::string audioProblem_;
    std::function<void()> frameHandler_;
    std::function<void(const KeyEvent&)> keyHandler_;
    std::function<void(bool)> activityHandler_;
    std::function<void(std::exception_ptr)> errorHandler_;
    IWindowEvents* windowEvents_ = nullptr;
    std::unique_ptr<SdlRenderHost> render_;
    FramePacer pacer_;
    // Pictures presented so far (counted just before each swap).
    int64_t presented_ = 0;
    bool quit_ = false;
    SdlHost* previousRunning_ = nullptr;
};

}  // namespace kestrel::platform
