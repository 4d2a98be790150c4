#pragma once
// A deterministic host runtime for tests and headless runs: a fake clock that moves only
// when told, timers that fire between frames, frames that are ticked by hand, key events
// given by hand, a headless stage on the fake clock whose listeners hear each frame before
// the frame handler, and a render host whose recording GPU context is delivered at the tick
// after it was requested, unless it is held back.
// While it lives it is the installed platform and render host; destroying it restores the
// previous ones.

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "platform/Input.h"
#include "platform/Platform.h"
#include "platform/RenderContext.h"
#include "platform/TimerQueue.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/headless/RecordingGpuContext.h"
#include "platform/posix/PosixServices.h"

namespace kestrel::platform {

class FakeClock : public IClock {
public:
    int64_t nowMs() override { return now_; }
    void set(int64_t ms) { now_ = ms; }
    void advance(int64_t ms) { now_ += ms; }

private:
    int64_t now_ = 0;
};

// A fixed date text for the log lines; calendar dates and offsets are the local zone's (TZ).
class FixedDateText : public LocalDateText {
public:
    explicit FixedDateText(std::string text) : text_(std::move(text)) {}
    std::string now() override { return text_; }
    void set(std::string text) { text_ = std::move(text); }

private:
    std::string text_;
};

// Announces recording GPU contexts.
class RecordingRenderHost : public AnnouncingRenderHost {
public:
    // The context last announced, or none.
    RecordingGpuContext* context() const { return static_cast<RecordingGpuContext*>(announced()); }
    // Applied to every context this host makes.
    void setMaxTextureSize(int32_t size) { maxTextureSize_ = size; }

protected:
    std::unique_ptr<IGpuContext> make() override;
    void markLost(IGpuContext& context) override {
        static_cast<RecordingGpuContext&>(context).lose();
    }

private:
    int32_t maxTextureSize_ = 4096;
};

class HeadlessHost {
public:
    HeadlessHost();
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    FakeClock& clock() { return clock_; }
    TimerQueue& timers() { return timers_; }
    FixedDateText& date() { return date_; }
    RecordingRenderHost& render() { return render_; }
    HeadlessStage& stage() { return stage_; }

    // The application's frame handler, called once per frame.
    void setFrameHandler(std::function<void()> handler) { frameHandler_ = std::move(handler); }
    // Receives every error that escapes a timer callback or the frame handler; without one
    // the error propagates out of tick.
    void setUncaughtErrorHandler(std::function<void(std::exception_ptr)> handler) {
        errorHandler_ = handler;
        stage_.setErrorHandler(std::move(handler));
    }
    void setKeyHandler(std::function<void(const KeyEvent&)> handler) {
        keyHandler_ = std::move(handler);
    }
    // Delivers a key event at once (between frames).
    void key(const KeyEvent& event);
    // Advances the clock by elapsedMs, fires the timers now due, delivers a requested render
    // context, then runs one frame: the stage's frame, then the frame handler.
    void tick(int64_t elapsedMs = 16);
    // Moves the clock without running a frame (time passing inside a step).
    void advance(int64_t ms) { clock_.advance(ms); }
    int64_t frameCount() const { return frames_; }

private:
    bool guarded(const std::function<void()>& f);

    FakeClock clock_;
    TimerQueue timers_{clock_};
    FixedDateText date_{"Thu Jan 1 00:00:00 GMT+0000 1970"};
    RecordingRenderHost render_;
    HeadlessStage stage_{clock_};
    IRenderHost* previousRender_ = nullptr;
    std::function<void()> frameHandler_;
    std::function<void(const KeyEvent&)> keyHandler_;
    std::function<void(std::exception_ptr)> errorHandler_;
    Services previous_;
    int64_t frames_ = 0;
};

}  // namespace kestrel::platform
