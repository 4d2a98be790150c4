#pragma once
// Serialises the runs of a promise-returning job: at most one run is in progress, and every
// request made before a run starts shares that run's promise. A new run starts at the next
// promise processing, or, while a run is in progress, once that run has settled. A job that
// raises, or returns no promise, fails its run (a TypeError for the missing promise).

#include <functional>
#include <memory>

#include "promise/IPromise.h"

namespace kestrel {

class SyncProcess {
public:
    explicit SyncProcess(std::function<PromisePtr()> processor);
    // A run that never settles would keep a waiting request, and so the state it waits in,
    // for good (the run holds the request's callback, which holds the state, which holds the
    // run): the process lets go of its runs when it goes.
    ~SyncProcess();
    SyncProcess(const SyncProcess&) = delete;
    SyncProcess& operator=(const SyncProcess&) = delete;

    PromisePtr request();

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace kestrel
