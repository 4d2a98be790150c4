#pragma once
// A green-thread body made of a sequence of steps. A step is a function answering
// GreenThread::FINISH/YIELD/WAIT (a function returning nothing counts as FINISH) or an
// IRunnable. A step that answers FINISH moves on to the next one; the runnable answers
// YIELD between steps so the scheduler can check the clock, and FINISH after the last.
//
// Runnables are pooled: when the last step finishes the runnable empties its steps and goes
// back to the pool, and Make may hand it out again. Its former holder must not use it after
// that (a stale run() answers FINISH and does not return it to the pool twice).

#include <functional>
#include <memory>
#include <type_traits>
#include <variant>
#include <vector>

#include "async/GreenThread.h"
#include "async/IRunnable.h"

namespace kestrel {

class Runnable : public IRunnable, public std::enable_shared_from_this<Runnable> {
    struct Key {
        explicit Key() = default;
    };

public:
    using StepFn = std::function<int()>;
    using Step = std::variant<StepFn, std::shared_ptr<IRunnable>>;

    explicit Runnable(Key) {}
    Runnable(const Runnable&) = delete;
    Runnable& operator=(const Runnable&) = delete;

    // An idle runnable from the pool (or a new one) with this one step.
    template <class F>
    static std::shared_ptr<Runnable> Make(F&& step) {
        std::shared_ptr<Runnable> r = Take();
        r->addStep(ToStep(std::forward<F>(step)));
        return r;
    }
    // Appends a step; returns this runnable for chaining.
    template <class F>
    std::shared_ptr<Runnable> then(F&& step) {
        addStep(ToStep(std::forward<F>(step)));
        return shared_from_this();
    }
    // GreenThread::Start(this).
    std::shared_ptr<GreenThread> start();
    int run() override;

    // Idle runnables in the pool.
    static size_t PoolSize();

private:
    template <class F>
    static Step ToStep(F&& step) {
        using D = std::decay_t<F>;
        if constexpr (std::is_convertible_v<D, std::shared_ptr<IRunnable>>) {
            return Step(std::shared_ptr<IRunnable>(std::forward<F>(step)));
        } else if constexpr (std::is_void_v<std::invoke_result_t<D&>>) {
            return Step(StepFn([f = D(std::forward<F>(step))]() mutable {
                f();
                return GreenThread::FINISH;
            }));
        } else {
            return Step(StepFn(std::forward<F>(step)));
        }
    }
    static std::shared_ptr<Runnable> Take();
    void addStep(Step step) { sequence_.push_back(std::move(step)); }
    void recycle();

    std::vector<Step> sequence_;
    size_t pointer_ = 0;
    bool idle_ = false;
};

}  // namespace kestrel
