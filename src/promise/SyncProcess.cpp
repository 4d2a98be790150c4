/*
 * Steers runs with two promises: pending gathers the requests for a run that has not started, and
 * start() moves that promise to outstanding, which the next run has to wait for.
 */
#include "promise/SyncProcess.h"

#include "error/Error.h"
#include "promise/Promise.h"

namespace kestrel {

struct SyncProcess::State : std::enable_shared_from_this<State> {
    std::function<PromisePtr()> processor;
    PromisePtr pending;      // created, not yet started
    PromisePtr outstanding;  // started; kept when it failed

    void start(const PromisePtr& run) {
        // Both fields change before the job is called, so a request() made inside the job gets a
        // new promise that waits for this run instead of joining it.
        pending.reset();
        outstanding = run;
        PromisePtr job;
        try {
            job = processor();
            if (!job)
                throw TypeError("SyncProcess job did not return a promise");
        } catch (...) {
            run->reject(Value(std::current_exception()));
            return;
        }
        // The callback runs only on success, before run itself settles; after a failure
        // outstanding keeps the rejected promise.
        run->resolve(Value(job->then([self = shared_from_this()](const Value& value) {
            self->outstanding.reset();
            return value;
        })));
    }
};

SyncProcess::SyncProcess(std::function<PromisePtr()> processor)
    : state_(std::make_shared<State>()) {
    state_->processor = std::move(processor);
}

SyncProcess::~SyncProcess() {
    state_->outstanding.reset();
    state_->pending.reset();
}

PromisePtr SyncProcess::request() {
    if (state_->pending)
        return state_->pending;
    std::shared_ptr<State> state = state_;
    state_->pending = Promise::Create([state](const std::shared_ptr<IPromiseResolver>& resolver) {
        PromisePtr run = std::static_pointer_cast<Promise>(resolver);
        if (!state->outstanding) {
            state->start(run);
            return;
        }
        // A rejected run triggers this too, so one failure does not block the runs after it.
        state->outstanding->always([state, run] {
            state->start(run);
            return Value();
        });
    });
    return state_->pending;
}

}  // namespace kestrel
