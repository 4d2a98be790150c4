#pragma once
// A wall-clock timer with a promise: it fulfils with true when the timer fires or signal() is
// called, and rejects with OperationCancelled on dispose() (without token) or when the token
// is cancelled (with that token). Only the first outcome counts; the promise is suppressed,
// so its rejection is never reported as uncaught. The timer fires whatever the application
// state is. Dropping the object does not stop an armed timer: it still fires and settles
// the promise, as if the object were alive.

#include <memory>

#include "promise/CancellationToken.h"
#include "promise/IPromise.h"

namespace kestrel {

class WallClockTimeout {
public:
    explicit WallClockTimeout(double delay, CancellationTokenPtr token = nullptr);

    const PromisePtr& getPromise() const;
    // Fulfils the promise with true at once and stops the timer.
    void signal();
    // Restarts a still pending timer with the new delay (seconds) counted from now; nothing
    // once the timer has fired or been cleared.
    void changeDelay(double delay);
    // Rejects the promise with OperationCancelled without token and stops the timer.
    void dispose();

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace kestrel
