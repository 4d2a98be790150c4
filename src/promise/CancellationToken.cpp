/*
 * Keeps the callbacks in an optional list whose presence is also state: on a canceled token, an
 * existing list means a pass is already queued or running. cancel() therefore queues a pass only
 * if the list exists, and registerCallback() only when it creates the list on a canceled token.
 * runCallbacks() drains the list and then resets it, so a later registration queues a new pass.
 */
#include "promise/CancellationToken.h"

#include <algorithm>

#include "async/Async.h"

namespace kestrel {

CancellationTokenPtr CancellationToken::Create() {
    return std::make_shared<CancellationToken>(Key());
}

CancellationToken::Callback CancellationToken::MakeCallback(std::function<void()> fn) {
    return std::make_shared<const std::function<void()>>(std::move(fn));
}

void CancellationToken::cancel() {
    if (canceled_)
        return;
    canceled_ = true;
    if (callbacks_)
        queueRunner();
}

void CancellationToken::registerCallback(Callback fn) {
    if (!callbacks_) {
        callbacks_.emplace();
        if (canceled_)
            queueRunner();
    }
    callbacks_->push_back(std::move(fn));
}

CancellationToken::Callback CancellationToken::registerCallback(std::function<void()> fn) {
    Callback callback = MakeCallback(std::move(fn));
    registerCallback(callback);
    return callback;
}

void CancellationToken::unregister(const Callback& fn) {
    if (!callbacks_)
        return;
    auto it = std::find(callbacks_->begin(), callbacks_->end(), fn);
    if (it != callbacks_->end())
        callbacks_->erase(it);
}

void CancellationToken::dispose() {
    callbacks_.reset();
}

void CancellationToken::queueRunner() {
    // The captured shared pointer keeps the token alive until the pass has run.
    Async::Instance().register_once([self = shared_from_this()] { self->runCallbacks(); });
}

void CancellationToken::runCallbacks() {
    // Dropped by dispose() meanwhile: nothing to run.
    while (callbacks_ && !callbacks_->empty()) {
        // Taken off the list before the call, so the callback may register, unregister or dispose
        // freely; one it registers runs next, in this same pass.
        Callback fn = std::move(callbacks_->back());
        callbacks_->pop_back();
        try {
            (*fn)();
        } catch (...) {
            // The callbacks still registered run at the next pass rather than never.
            if (callbacks_ && !callbacks_->empty())
                queueRunner();
            else
                callbacks_.reset();
            throw;
        }
    }
    callbacks_.reset();
}

}  // namespace kestrel
