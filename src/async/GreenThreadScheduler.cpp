/*
 * Shares each frame's time among green threads on a doubly linked run list, with a second list for
 * those that answered WAIT. A thread is on at most one list, and its self_ reference is set
 * exactly while it is listed. Moves between lists go through unlink, which hands that reference to
 * the caller, who passes it on or lets it go. processFrame first returns the waiters to the run
 * list, then steps the head until time or threads run out.
 */
#include "async/GreenThreadScheduler.h"

#include "platform/Platform.h"

namespace kestrel {

GreenThreadScheduler& GreenThreadScheduler::Instance() {
    static GreenThreadScheduler instance;
    return instance;
}

void GreenThreadScheduler::setTimeSliceFromTargetFPS(int fps) {
    if (fps > 0)
        frameTimeSlice_ = (1000 + fps - 1) / fps;
}

std::shared_ptr<GreenThread> GreenThreadScheduler::unlink(GreenThread& t) {
    // An unlisted thread yields null, which makes unscheduling twice harmless and tells appendRun
    // to take a new reference.
    if (!t.self_)
        return nullptr;
    // The wait list is only pushed and drained at its head, so unlike the run list it has no tail
    // pointer to mend.
    if (t.waiting_) {
        if (t.prev_)
            t.prev_->next_ = t.next_;
        else
            wait_ = t.next_;
        if (t.next_)
            t.next_->prev_ = t.prev_;
    } else {
        if (t.prev_)
            t.prev_->next_ = t.next_;
        else
            first_ = t.next_;
        if (t.next_)
            t.next_->prev_ = t.prev_;
        else
            last_ = t.prev_;
    }
    t.next_ = t.prev_ = nullptr;
    t.waiting_ = false;
    // Moving out of self_ leaves it null, which is what marks the thread as unlisted.
    return std::move(t.self_);
}

void GreenThreadScheduler::appendRun(GreenThread& t, std::shared_ptr<GreenThread> self) {
    // A thread coming from a list brings its reference along; otherwise one is made here, which
    // requires that a shared_ptr already owns the thread.
    t.self_ = self ? std::move(self) : t.shared_from_this();
    t.prev_ = last_;
    t.next_ = nullptr;
    if (last_)
        last_->next_ = &t;
    else
        first_ = &t;
    last_ = &t;
}

void GreenThreadScheduler::pushWait(GreenThread& t, std::shared_ptr<GreenThread> self) {
    t.self_ = std::move(self);
    t.waiting_ = true;
    t.prev_ = nullptr;
    t.next_ = wait_;
    if (wait_)
        wait_->prev_ = &t;
    wait_ = &t;
}

void GreenThreadScheduler::schedule(GreenThread& thread) {
    std::shared_ptr<GreenThread> self = unlink(thread);
    appendRun(thread, std::move(self));
}

void GreenThreadScheduler::unschedule(GreenThread& thread) {
    unlink(thread);
}

void GreenThreadScheduler::reschedule(GreenThread& thread) {
    schedule(thread);
}

void GreenThreadScheduler::processFrame() {
    if (inFrame_)
        return;
    // The destructor clears the mark on the early return and when a step throws, so later frames
    // are not locked out.
    struct FrameMark {
        bool& inFrame;
        explicit FrameMark(bool& mark) : inFrame(mark) { inFrame = true; }
        ~FrameMark() { inFrame = false; }
    } mark(inFrame_);
    // Runs once, before any step, so a thread that waits during this frame is not stepped again
    // until the next. Unlinking advances wait_, which ends the loop.
    while (wait_) {
        GreenThread& t = *wait_;
        std::shared_ptr<GreenThread> self = unlink(t);
        appendRun(t, std::move(self));
    }
    platform::IClock& clock = platform::Platform::clock();
    const int64_t frameStart = clock.nowMs();
    int64_t quantumStart = frameStart;
    int64_t quantum = threadTimeQuant_;
    while (first_) {
        GreenThread* t = first_;
        // The step may finish, pause or unschedule the thread and so drop self_, yet t is still
        // used below.
        std::shared_ptr<GreenThread> keep = t->self_;
        int result = t->process();
        // The quantum's start is left alone: if this thread finishes after 5 ms of a 15 ms
        // quantum, its successor has the remaining 10.
        if (result == GreenThread::FINISH) {
            // Normally gone already; a finished thread someone scheduled again is dropped here.
            unlink(*t);
            continue;
        }
        if (result == GreenThread::WAIT) {
            // A thread that paused itself in this step stays off both lists.
            if (onRunList(*t))
                pushWait(*t, unlink(*t));
            // Widens the current quantum without restarting it: with the default 15, one wait
            // makes it 30, still measured from the same quantumStart.
            quantum += threadTimeQuant_;
            continue;
        }
        const bool atHead = first_ == t;
        const int64_t now = clock.nowMs();
        // The comparison is strict: with a slice of 100, a yield at 100 ms carries on and one at
        // 101 ends the frame. The head goes to the tail first, so the next frame does not begin
        // with the same thread if others are queued.
        if (now - frameStart > frameTimeSlice_) {
            if (atHead)
                schedule(*t);
            return;
        }
        if (!atHead)
            continue;
        if (now - quantumStart > quantum) {
            schedule(*t);
            quantumStart = now;
            quantum = threadTimeQuant_;
        }
    }
}

size_t GreenThreadScheduler::runCount() const {
    size_t n = 0;
    for (const GreenThread* t = first_; t; t = t->next_)
        ++n;
    return n;
}

size_t GreenThreadScheduler::waitCount() const {
    size_t n = 0;
    for (const GreenThread* t = wait_; t; t = t->next_)
        ++n;
    return n;
}

GreenThreadScheduler::~GreenThreadScheduler() {
    unlinkAll();
}

void GreenThreadScheduler::unlinkAll() {
    // unlink moves first_ on, and discarding its result releases the list's reference.
    while (first_)
        unlink(*first_);
    while (wait_)
        unlink(*wait_);
}

void GreenThreadScheduler::resetForTesting() {
    unlinkAll();
    frameTimeSlice_ = DEFAULT_FRAME_TIME_SLICE;
    threadTimeQuant_ = DEFAULT_THREAD_TIME_QUANT;
}

}  // namespace kestrel
