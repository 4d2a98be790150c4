/*
 * Builds the window, stage, render host and audio output, puts them in place as the process-wide
 * services, and drives them from one frame loop. The constructor keeps whatever was installed
 * before, and the destructor puts it back before tearing its own parts down. Handlers called from
 * run() and pumpEvents() go through guarded(), so one error policy covers them. The before-swap
 * hook links drawing to pacing: it counts presented pictures, and run() compares that count across
 * a frame.
 */
#include "platform/sdl/SdlHost.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/sdl/SdlClipboard.h"
#include "platform/sdl/SdlKeys.h"

namespace kestrel::platform {
namespace {

SdlHost* running = nullptr;

}  // namespace

SdlHost* SdlHost::Running() {
    return running;
}

SdlHost::SdlHost(const std::string& title, int32_t width, int32_t height) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
    try {
        window_ = std::make_unique<SdlWindow>(title, width, height);
    } catch (...) {
        // A constructor that throws never reaches its destructor, so SDL has to be shut down here.
        SDL_Quit();
        throw;
    }
    stage_ = std::make_unique<SdlStage>(window_->handle(), clock_);
    previous_ = Platform::install({&clock_, &timers_, &date_, nullptr});
    render_ = std::make_unique<SdlRenderHost>(window_->handle());
    // The hook must be set before the render host is installed, since a context copies it when
    // made. Layers are drawn first, so the text field ends up on top.
    render_->setBeforeSwap([this] {
        stage_->drawLayers();
        stage_->textEntry().draw();
        ++presented_;
    });
    previousRender_ = IRenderHost::install(render_.get());
    // The output's pump runs on this host's timers, so it starts once they are installed.
    try {
        audio_ = std::make_unique<SdlAudioOutput>();
        previousAudio_ = Audio::install(audio_.get());
    } catch (const std::exception& e) {
        // A missing audio device is not fatal: the reason is kept, and audio_ stays null, which
        // the destructor checks.
        audioProblem_ = e.what();
    }
    previousRunning_ = running;
    running = this;
}

// Audio goes first, while the timers its pump runs on are still installed. The resets are explicit
// because members are otherwise destroyed after this body, which would be after SDL_Quit(). The
// render host goes before the stage its hook draws, and the stage before the window whose handle
// it was given.
SdlHost::~SdlHost() {
    if (running == this)
        running = previousRunning_;
    if (audio_) {
        Audio::install(previousAudio_);
        audio_.reset();
    }
    IRenderHost::install(previousRender_);
    Platform::install(previous_);
    render_.reset();
    stage_.reset();
    window_.reset();
    SDL_Quit();
}

// Without an error handler the exception passes through to the caller of run(). With one, the rest
// of the frame goes on after the error is reported.
void SdlHost::guarded(const std::function<void()>& f) {
    if (!errorHandler_) {
        f();
        return;
    }
    try {
        f();
    } catch (...) {
        errorHandler_(std::current_exception());
    }
}

void SdlHost::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Keys typed into the text-entry field are the field's alone.
        const bool typing = stage_->textEntry().focused();
        // Focus was read before this call because the stage may move it while handling the event;
        // the key is judged by the focus it arrived with.
        guarded([&] { stage_->handle(event); });
        switch (event.type) {
            case SDL_QUIT:
                // The events still queued are handled before run() sees the flag.
                quit_ = true;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const std::optional<KeyEvent> key = SdlKeys::Event(event.key);
#if defined(GEMVALE_DEVELOPER)
                // The developer console's toggle key reaches the application even while the
                // console's input field takes the typing, so that a second press closes it.
                if (typing && !(key && key->keyCode == keys::Backquote))
                    break;
#else
                if (typing)
                    break;
#endif
                if (key && keyHandler_)
                    guarded([&] { keyHandler_(*key); });
                break;
            }
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_MOVED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        if (windowEvents_)
                            guarded([&] { windowEvents_->onWindowGeometryChanged(*window_); });
                        break;
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_RESTORED:
                        if (windowEvents_)
                            guarded([&] {
                                windowEvents_->onWindowDisplayStateChanged(*window_,
                                                                           window_->displayState());
                            });
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        if (activityHandler_) {
                            const bool active = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                            guarded([&] { activityHandler_(active); });
                        }
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
}

int64_t SdlHost::run(int64_t maxFrames) {
    int64_t frames = 0;
    while (!quit_ && !stage_->closeRequested() && (maxFrames <= 0 || frames < maxFrames)) {
        pacer_.setFrameRate(stage_->frameRate());
        pacer_.setDisplaySync(displaySynced());
        pacer_.frameStarted(clock_.nowUs());
        // Any step below may swap the buffers, so a changed count tells the pacer that this frame
        // presented a picture.
        const int64_t presentedBefore = presented_;
        pumpEvents();
        // A quit raised by the events ends the loop at once, and this frame is not counted. One
        // raised later in the frame lets it finish and count.
        if (quit_)
            break;
        guarded([&] { timers_.fireDue(clock_.nowMs()); });
        guarded([&] { render_->deliverDue(); });
        guarded([&] { stage_->frame(); });
        if (frameHandler_)
            guarded(frameHandler_);
        ++frames;
        const int64_t wait = pacer_.waitUs(clock_.nowUs(), presented_ != presentedBefore);
        if (wait > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(wait));
    }
    return frames;
}

bool SdlHost::displaySynced() const {
    // The swap interval belongs to the current context; none (or none made yet) reads 0.
    if (SDL_GL_GetCurrentContext() == nullptr || SDL_GL_GetSwapInterval() == 0)
        return false;
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window_->handle(), &mode) != 0)
        return false;
    return FramePacer::SameRate(mode.refresh_rate, stage_->frameRate());
}

std::optional<std::string> SdlHost::getText() {
    return ReadSdlClipboard();
}

void SdlHost::setText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0)
        throw std::runtime_error(std::string("cannot set the clipboard text: ") + SDL_GetError());
}

void SdlHost::open(const std::string& address) {
    if (SDL_OpenURL(address.c_str()) != 0)
        throw std::runtime_error("cannot open " + address + ": " + SDL_GetError());
}

}  // namespace kestrel::platform
