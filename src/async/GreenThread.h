#pragma once
// A cooperative thread: a runnable stepped by the GreenThreadScheduler within its per-frame
// time budget, or at once by join().
//
// Ownership: a thread always lives in a std::shared_ptr (Start and Create make it). While it
// stands on the scheduler's run list or wait list the thread holds a reference to itself, so
// a scheduled thread stays alive after its creator drops the handle; the reference goes when
// the thread leaves the scheduler (it finishes, is paused or unscheduled). The list links are
// raw pointers covered by that reference. The runnable is released when the thread finishes.

#include <functional>
#include <memory>
#include <vector>

#include "async/IRunnable.h"

namespace kestrel {

class GreenThreadScheduler;

class GreenThread : public std::enable_shared_from_this<GreenThread> {
    struct Key {
        explicit Key() = default;
    };

public:
    static constexpr int FINISH = 0;
    static constexpr int YIELD = 1;
    static constexpr int WAIT = 2;

    // Creates a thread, adds the callback (when given) as a completion callback and
    // schedules it; the first step runs in a later processFrame, never inside Start.
    static std::shared_ptr<GreenThread> Start(std::shared_ptr<IRunnable> runnable,
                                              std::function<void()> callback = nullptr);
    // Creates a thread without scheduling it (run() schedules it).
    static std::shared_ptr<GreenThread> Create(std::shared_ptr<IRunnable> runnable);

    GreenThread(Key, std::shared_ptr<IRunnable> runnable) : runnable_(std::move(runnable)) {}
    GreenThread(const GreenThread&) = delete;
    GreenThread& operator=(const GreenThread&) = delete;

    // Schedules the thread at the tail of the run list and returns it.
    std::shared_ptr<GreenThread> run();
    // Nested: the first pause takes the thread off the scheduler, the matching resume puts it
    // at the tail of the run list. Both are ignored once finished; a resume without an
    // outstanding pause is ignored too.
    void pause();
    void resume();
    void listenCompletion(std::function<void()> callback);
    // Unless finished, runs steps in the caller until one answers FINISH. Only for threads
    // whose steps finish without waiting for later frames.
    void join();
    // One step: FINISH without running anything once finished; otherwise the runnable's
    // answer. The step that finishes leaves the scheduler and calls the completion
    // callbacks in the order they were added.
    int process();

    bool finished() const { return finished_; }
    int pauses() const { return pauses_; }
    bool waiting() const { return waiting_; }
    // On the run list or the wait list.
    bool scheduled() const { return self_ != nullptr; }

private:
    friend class GreenThreadScheduler;

    std::shared_ptr<IRunnable> runnable_;
    int pauses_ = 0;
    bool finished_ = false;
    std::vector<std::function<void()>> completionCallbacks_;
    GreenThread* next_ = nullptr;
    GreenThread* prev_ = nullptr;
    bool waiting_ = false;
    std::shared_ptr<GreenThread> self_;  // set while on a list
};

}  // namespace kestrel
