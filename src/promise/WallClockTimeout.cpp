/*
 * Funnels the timer, the token's callback, signal() and dispose() into settle(), where the armed
 * flag lets the first one through and turns the rest into no-ops. The timer's callback holds the
 * state strongly, which keeps it alive without the object.
 */
#include "promise/WallClockTimeout.h"

#include "platform/Platform.h"
#include "promise/OperationCancelled.h"
#include "promise/Promise.h"
#include "promise/TimerDelay.h"

namespace kestrel {

struct WallClockTimeout::State : std::enable_shared_from_this<State> {
    PromisePtr promise = Promise::Create();
    platform::TimerId timerId = 0;
    CancellationTokenPtr token;
    CancellationToken::Callback onCancel;
    bool armed = true;

    void startTimer(double delay) {
        timerId = platform::Platform::timers().setTimeout(TimerDelay::FromSeconds(delay),
                                                          [self = shared_from_this()] {
                                                              // Zeroed first, so that clear() does not try to
                                                              // cancel the timer that is firing right now.
                                                              self->timerId = 0;
                                                              self->settle(true, Value(true));
                                                          });
    }

    void clear() {
        if (timerId != 0)
            platform::Platform::timers().clearTimeout(timerId);
        timerId = 0;
        if (token && onCancel)
            token->unregister(onCancel);
        onCancel.reset();
    }

    void settle(bool success, const Value& result) {
        if (!armed)
            return;
        // The flag drops and the timer and token registration go before the promise is settled, so
        // anything reached from the promise that calls back in finds nothing left to stop or
        // settle.
        armed = false;
        clear();
        promise->chain(success, result);
    }
};

WallClockTimeout::WallClockTimeout(double delay, CancellationTokenPtr token)
    : state_(std::make_shared<State>()) {
    state_->promise->suppress();
    state_->startTimer(delay);
    if (token) {
        state_->token = token;
        // Held by the token: refers to the state weakly, as the state holds the token.
        std::weak_ptr<State> weak = state_;
        // The callback is stored in the token, so a strong pointer here would make the token keep
        // itself alive.
        std::weak_ptr<CancellationToken> weakToken = token;
        state_->onCancel = token->registerCallback([weak, weakToken] {
            if (auto state = weak.lock())
                state->settle(false, Value::error(OperationCancelled(weakToken.lock())));
        });
    }
}

const PromisePtr& WallClockTimeout::getPromise() const {
    return state_->promise;
}

void WallClockTimeout::signal() {
    state_->settle(true, Value(true));
}

void WallClockTimeout::changeDelay(double delay) {
    if (!state_->armed || state_->timerId == 0)
        return;
    // The old timer has to go first; left running, it would still settle the promise at the old
    // delay if that came earlier.
    platform::Platform::timers().clearTimeout(state_->timerId);
    state_->startTimer(delay);
}

void WallClockTimeout::dispose() {
    state_->settle(false, Value::error(OperationCancelled()));
}

}  // namespace kestrel
