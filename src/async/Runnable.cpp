/*
 * Steps through a sequence of functions and nested runnables, one per run() call, and recycles
 * itself through a shared pool of idle objects. Take removes an object from the pool and clears
 * its idle mark; recycle empties it and puts it back once the sequence is done.
 */
#include "async/Runnable.h"

namespace kestrel {
namespace {

std::vector<std::shared_ptr<Runnable>>& cache() {
    static std::vector<std::shared_ptr<Runnable>> idle;
    return idle;
}

}  // namespace

std::shared_ptr<Runnable> Runnable::Take() {
    auto& idle = cache();
    if (idle.empty())
        return std::make_shared<Runnable>(Key());
    std::shared_ptr<Runnable> r = std::move(idle.back());
    idle.pop_back();
    r->idle_ = false;
    r->pointer_ = 0;
    return r;
}

size_t Runnable::PoolSize() {
    return cache().size();
}

std::shared_ptr<GreenThread> Runnable::start() {
    return GreenThread::Start(shared_from_this());
}

void Runnable::recycle() {
    sequence_.clear();
    pointer_ = 0;
    // The mark keeps one object from entering the pool twice, which would hand it to two holders.
    if (idle_)
        return;
    idle_ = true;
    cache().push_back(shared_from_this());
}

int Runnable::run() {
    if (pointer_ >= sequence_.size()) {
        recycle();
        return GreenThread::FINISH;
    }
    // A copy: the step may append steps, which can move the sequence's storage.
    Step step = sequence_[pointer_];
    // An empty function or a null runnable keeps this default and is passed over as finished.
    int result = GreenThread::FINISH;
    if (const auto* fn = std::get_if<StepFn>(&step)) {
        if (*fn)
            result = (*fn)();
    } else if (const auto& body = std::get<std::shared_ptr<IRunnable>>(step)) {
        result = body->run();
    }
    // pointer_ stays put, so a step that yields or waits is run again next time.
    if (result != GreenThread::FINISH)
        return result;
    // With two steps, the first finish makes pointer_ 1 and answers YIELD; the second makes it 2,
    // recycles and answers FINISH.
    if (++pointer_ >= sequence_.size()) {
        recycle();
        return GreenThread::FINISH;
    }
    return GreenThread::YIELD;
}

}  // namespace kestrel
