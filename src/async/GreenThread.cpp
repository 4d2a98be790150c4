/*
 * Carries a green thread from creation through its steps to completion. Putting it on or taking it
 * off a list is left to the scheduler, while process() runs one step of the runnable and handles
 * the finish. The scheduler and join() both step through process(), so completion callbacks run
 * the same way on either path.
 */
#include "async/GreenThread.h"

#include "async/GreenThreadScheduler.h"

namespace kestrel {

std::shared_ptr<GreenThread> GreenThread::Create(std::shared_ptr<IRunnable> runnable) {
    return std::make_shared<GreenThread>(Key(), std::move(runnable));
}

std::shared_ptr<GreenThread> GreenThread::Start(std::shared_ptr<IRunnable> runnable,
                                                std::function<void()> callback) {
    std::shared_ptr<GreenThread> thread = Create(std::move(runnable));
    if (callback)
        thread->listenCompletion(std::move(callback));
    GreenThreadScheduler::Instance().schedule(*thread);
    return thread;
}

std::shared_ptr<GreenThread> GreenThread::run() {
    GreenThreadScheduler::Instance().schedule(*this);
    return shared_from_this();
}

void GreenThread::pause() {
    if (finished_)
        return;
    // Only the change from 0 to 1 touches the scheduler. After two pauses and one resume the count
    // is 1 and the thread stays off.
    if (++pauses_ == 1) {
        // The scheduler's reference may be the last one, and dropping it must not destroy the
        // object inside its own method.
        std::shared_ptr<GreenThread> keep = shared_from_this();
        GreenThreadScheduler::Instance().unschedule(*this);
    }
}

void GreenThread::resume() {
    if (finished_ || pauses_ == 0)
        return;
    if (--pauses_ == 0)
        GreenThreadScheduler::Instance().schedule(*this);
}

void GreenThread::listenCompletion(std::function<void()> callback) {
    completionCallbacks_.push_back(std::move(callback));
}

void GreenThread::join() {
    // The loop reads finished_ after a step that may have released the scheduler's reference.
    std::shared_ptr<GreenThread> keep = shared_from_this();
    while (!finished_)
        process();
}

int GreenThread::process() {
    if (finished_)
        return FINISH;
    std::shared_ptr<GreenThread> keep = shared_from_this();
    // A step that joins its own thread finishes it inside run(), which drops runnable_;
    // the body stays alive until its run() has returned.
    std::shared_ptr<IRunnable> body = runnable_;
    int result = body ? body->run() : FINISH;
    if (result == FINISH) {
        // Set before the callbacks run, so one that calls join() or process() on this thread
        // returns at once instead of stepping again.
        finished_ = true;
        runnable_.reset();
        GreenThreadScheduler::Instance().unschedule(*this);
        // A callback may add callbacks; they are kept but no longer called.
        std::vector<std::function<void()>> callbacks = std::move(completionCallbacks_);
        // A moved-from vector has unspecified contents, so it is emptied explicitly before
        // callbacks can add to it.
        completionCallbacks_.clear();
        for (const auto& callback : callbacks)
            if (callback)
                callback();
    }
    return result;
}

}  // namespace kestrel
