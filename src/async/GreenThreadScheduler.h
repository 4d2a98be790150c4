#pragma once
// Runs green threads in turn each frame: the threads that waited in the previous frame come
// back to the run list (the most recent waiter first), then the head thread steps until
// more than its quantum has passed and moves to the tail; the frame ends at the first yield
// after more than the frame slice has passed, or when no thread is left. A thread that
// finishes or waits leaves the rest of its quantum to the next one (a waiting thread adds
// one more quantum). Time comes from Platform::clock().
//
// A thread that leaves its place at the head during its own step (it paused or
// unscheduled itself, or was moved by another) is not moved again nor stepped again
// in that turn; the frame goes on with the new head.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "async/GreenThread.h"

namespace kestrel {

class GreenThreadScheduler {
public:
    static constexpr int DEFAULT_FRAME_TIME_SLICE = 100;
    static constexpr int DEFAULT_THREAD_TIME_QUANT = 15;

    static GreenThreadScheduler& Instance();

    GreenThreadScheduler() = default;
    // Threads still listed at exit are let go, so their self-references do not leak.
    ~GreenThreadScheduler();
    GreenThreadScheduler(const GreenThreadScheduler&) = delete;
    GreenThreadScheduler& operator=(const GreenThreadScheduler&) = delete;

    void setFrameTimeSlice(int milliseconds) { frameTimeSlice_ = milliseconds; }
    void setThreadTimeQuant(int milliseconds) { threadTimeQuant_ = milliseconds; }
    // Slice = ceil(1000 / fps): 34 for 30, 17 for 60. A non-positive fps changes nothing.
    void setTimeSliceFromTargetFPS(int fps);
    int frameTimeSlice() const { return frameTimeSlice_; }
    int threadTimeQuant() const { return threadTimeQuant_; }

    // Takes the thread off whichever list holds it and appends it to the run list's tail.
    void schedule(GreenThread& thread);
    // Takes the thread off whichever list holds it.
    void unschedule(GreenThread& thread);
    void reschedule(GreenThread& thread);

    // A call made from a thread step during processFrame does nothing, so no step ever
    // runs inside itself.
    void processFrame();

    size_t runCount() const;
    size_t waitCount() const;
    // Unschedules every thread and restores the default slice and quantum (tests only: the
    // process-wide scheduler is never reset otherwise).
    void resetForTesting();

private:
    // Unlinks the thread and hands back the list's reference, so the caller decides when it
    // may go.
    std::shared_ptr<GreenThread> unlink(GreenThread& thread);
    void appendRun(GreenThread& thread, std::shared_ptr<GreenThread> self);
    void pushWait(GreenThread& thread, std::shared_ptr<GreenThread> self);
    void unlinkAll();
    bool onRunList(const GreenThread& thread) const { return thread.self_ && !thread.waiting_; }

    GreenThread* first_ = nullptr;
    GreenThread* last_ = nullptr;
    GreenThread* wait_ = nullptr;
    bool inFrame_ = false;
    int frameTimeSlice_ = DEFAULT_FRAME_TIME_SLICE;
    int threadTimeQuant_ = DEFAULT_THREAD_TIME_QUANT;
};

}  // namespace kestrel
