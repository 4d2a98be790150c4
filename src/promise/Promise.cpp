/*
 * Settles promises and runs their callbacks later, from one shared ProcessState. A settlement
 * passes through resolveAs() or rejectAs(), which accept it only from the current resolver_; then
 * satisfy() stores the outcome and schedule() pushes the promise on a stack. Process() empties
 * that stack and the one of executors, and runCallbacks() hands the outcome to the bound
 * callbacks. then() and combinators such as All, Race and Repeat are built from Create() and bound
 * callbacks, so their handlers too run only inside Process().
 */
#include "promise/Promise.h"

#include <algorithm>
#include <utility>

#include "error/Error.h"
#include "lifecycle/Application.h"
#include "lifecycle/ApplicationState.h"
#include "log/DebugFormat.h"
#include "platform/Platform.h"
#include "promise/OperationCancelled.h"
#include "promise/TimerDelay.h"

namespace kestrel {

// The forwarding resolver of a promise that follows another one: only it may settle the
// promise from then on. Holds the promise weakly (the promise holds the proxy).
class ResolverProxy final : public IPromiseResolver {
public:
    explicit ResolverProxy(std::weak_ptr<Promise> target) : target_(std::move(target)) {}
    // The proxy names itself as the acting resolver, so the call has no effect once the promise
    // has settled or follows through a newer proxy.
    void resolve(const Value& value) override {
        if (PromisePtr p = target_.lock())
            p->resolveAs(this, value);
    }
    void reject(const Value& reason) override {
        if (PromisePtr p = target_.lock())
            p->rejectAs(this, reason);
    }

private:
    std::weak_ptr<Promise> target_;
};

namespace {

// The strong reference keeps the promise alive until its executor has run, even when the caller
// drops the promise at once.
struct PendingExecutor {
    PromisePtr promise;
    PromiseExecutor executor;
};

struct ProcessState {
    std::vector<PendingExecutor> executors;
    std::vector<PromisePtr> promises;
    ErrorEventSource uncaughtErrors;
    std::vector<std::shared_ptr<IPromiseResolver>> activationWaiters;
    Application::StateCallback stateCallback;  // set once the state callback is registered
};

ProcessState& state() {
    static ProcessState s;
    return s;
}

// A null pointer becomes a plain null value, so Repeat() takes a null promise from its function as
// a success.
Value AsValue(const PromisePtr& promise) {
    return promise ? Value(promise) : Value(nullptr);
}

// Raises (through the event source) when nobody listens for uncaught errors.
void ReportUncaught(const Value& reason) {
    state().uncaughtErrors.emit(Error(DebugFormat::Format(reason)));
}

}  // namespace

Promise::Promise(Key) : resolver_(this) {}

PromisePtr Promise::Create(PromiseExecutor executor) {
    PromisePtr p = std::make_shared<Promise>(Key());
    if (executor)
        state().executors.push_back({p, std::move(executor)});
    return p;
}

// The shared pointer is the callback's identity: unbind() compares handles, not functions, so
// wrapping one function twice gives two separate callbacks.
PromiseCallback Promise::MakeCallback(std::function<void(bool, const Value&)> fn) {
    return std::make_shared<const std::function<void(bool, const Value&)>>(std::move(fn));
}

PromisePtr Promise::self() {
    return std::static_pointer_cast<Promise>(shared_from_this());
}

PromisePtr Promise::then(PromiseHandler onFulfilled, PromiseHandler onRejected) {
    PromisePtr next = Create();
    // The callback holds the new promise, so a chain stays alive through the promise it hangs on.
    // Without a matching handler the outcome passes through unchanged; with one, its return value
    // resolves the new promise, even after a rejection. An error from onFulfilled rejects the new
    // promise and does not reach onRejected of the same call.
    bind(MakeCallback([next, onFulfilled = std::move(onFulfilled),
                       onRejected = std::move(onRejected)](bool success, const Value& result) {
        try {
            if (success) {
                next->resolve(onFulfilled ? onFulfilled(result) : result);
            } else if (onRejected) {
                next->resolve(onRejected(result));
            } else {
                next->reject(result);
            }
        } catch (...) {
            next->reject(Value(std::current_exception()));
        }
    }));
    return next;
}

PromisePtr Promise::suppress() {
    // The bound handler is what keeps runCallbacks() from reporting the rejection, and the promise
    // made here fulfils, so it reports nothing either.
    except([](const Value&) { return Value(); });
    return self();
}

void Promise::resolve(const Value& value) {
    resolveAs(this, value);
}

void Promise::reject(const Value& reason) {
    rejectAs(this, reason);
}

void Promise::chain(bool success, const Value& result) {
    if (success)
        resolve(result);
    else
        reject(result);
}

void Promise::resolveAs(const IPromiseResolver* acting, const Value& value) {
    // The first settlement wins: after resolve(1) the resolver is null, so a later reject() stops
    // here. While the promise follows another one, the resolver is the proxy and direct calls stop
    // here too.
    if (acting != resolver_)
        return;
    PromisePtr other = value.objectAs<Promise>();
    // Following itself would leave the promise pending for good, since it would wait for its own
    // outcome.
    if (other.get() == this) {
        satisfy(StatusRejected, Value::error(TypeError("promise resolved with itself")));
    } else if (other) {
        follow(other);
    } else {
        satisfy(StatusFulfilled, value);
    }
}

void Promise::rejectAs(const IPromiseResolver* acting, const Value& reason) {
    if (acting != resolver_)
        return;
    // Unlike resolveAs(), this does not look for a promise in the value: a reason that holds one
    // is stored as it is.
    satisfy(StatusRejected, reason);
}

void Promise::follow(const PromisePtr& other) {
    auto proxy = std::make_shared<ResolverProxy>(self());
    proxy_ = proxy;
    // From here on the status stays pending, but the promise's own resolve() and reject() no
    // longer have an effect.
    resolver_ = proxy.get();
    // The followed promise's callback keeps this promise alive until it settles it.
    other->bind(MakeCallback([keep = self(), proxy](bool success, const Value& result) {
        if (success)
            proxy->resolve(result);
        else
            proxy->reject(result);
    }));
}

void Promise::satisfy(Status status, const Value& result) {
    resolver_ = nullptr;
    status_ = status;
    result_ = result;
    // When the settlement came through the proxy, the callback made in follow() still holds it, so
    // it is not destroyed in the middle of its own call.
    proxy_.reset();
    schedule();
}

void Promise::schedule() {
    // A promise is on the stack at most once. Settling it and then binding three callbacks before
    // processing gives one entry, and one runCallbacks() call serves all three.
    if (onQueue_)
        return;
    onQueue_ = true;
    state().promises.push_back(self());
}

void Promise::bind(PromiseCallback callback) {
    bool wasEmpty = callbacks_.empty();
    callbacks_.push_back(std::move(callback));
    // A settled promise that already has callbacks was pushed when it settled or when the first of
    // them was bound, so only a bind to an empty list has to schedule.
    if (wasEmpty && status_ != StatusPending)
        schedule();
}

bool Promise::unbind(const PromiseCallback& callback) {
    // Order is not kept: removing A from A, B, C leaves C, B. While runCallbacks() works through
    // its local list, callbacks in that list are not found here and still run.
    auto it = std::find(callbacks_.begin(), callbacks_.end(), callback);
    if (it == callbacks_.end())
        return false;
    *it = std::move(callbacks_.back());
    callbacks_.pop_back();
    return true;
}

void Promise::runCallbacks() {
    // Cleared before any callback runs, so that a callback which binds to this same promise can
    // put it on the stack again.
    onQueue_ = false;
    // Taken into a local list because callbacks may bind more while the loop runs; those wait for
    // the promise's next turn instead of changing the list under the loop.
    std::vector<PromiseCallback> due = std::move(callbacks_);
    callbacks_.clear();
    bool first = firstIteration_;
    firstIteration_ = false;
    bool success = status_ == StatusFulfilled;
    if (due.empty()) {
        // Only the first turn can report. A promise rejected and processed without callbacks is
        // reported once; a handler bound later still gets the reason, and a later turn with an
        // empty list stays silent.
        if (!success && first)
            ReportUncaught(result_);
        return;
    }
    for (size_t i = 0; i < due.size(); ++i) {
        try {
            (*due[i])(success, result_);
        } catch (...) {
            Value error(std::current_exception());
            try {
                ReportUncaught(error);
            } catch (...) {
                // The report leaves processing: the callbacks not yet called stay bound and
                // run at the next processing, ahead of any bound meanwhile.
                if (i + 1 < due.size()) {
                    callbacks_.insert(callbacks_.begin(),
                                      due.begin() + static_cast<std::ptrdiff_t>(i + 1), due.end());
                    schedule();
                }
                // This rethrows what the report raised, not the callback's own error. When a
                // listener takes the report quietly, the loop goes on with the next callback.
                throw;
            }
        }
    }
}

bool Promise::Process() {
    ProcessState& s = state();
    bool any = false;
    for (;;) {
        bool handled = false;
        // Executors go first, and ones added meanwhile are run in the same loop. With E1 and E2
        // pushed in that order, E2 runs before E1, and if E2 settles a promise, E1 still runs
        // before that promise's callbacks.
        while (!s.executors.empty()) {
            // Taken off the stack before the call, because the executor may push others and so
            // move the vector's storage.
            PendingExecutor pending = std::move(s.executors.back());
            s.executors.pop_back();
            handled = true;
            try {
                pending.executor(pending.promise);
            } catch (...) {
                // Has no effect when the executor had already settled its promise or made it
                // follow another before it raised the error.
                pending.promise->reject(Value(std::current_exception()));
            }
        }
        while (!s.promises.empty()) {
            PromisePtr p = std::move(s.promises.back());
            s.promises.pop_back();
            handled = true;
            p->runCallbacks();
        }
        if (!handled)
            return any;
        any = true;
    }
}

void Promise::ProcessAll() {
    // After a normal return of Process() both stacks are empty, so the next call returns false and
    // ends the loop.
    while (Process()) {
    }
}

ErrorEventSource& Promise::UncaughtErrors() {
    return state().uncaughtErrors;
}

PromisePtr Promise::Async(std::function<Value()> fn) {
    return Create([fn = std::move(fn)](const std::shared_ptr<IPromiseResolver>& resolver) {
        resolver->resolve(fn());
    });
}

PromisePtr Promise::Resolve(const Value& value) {
    // Even when the value holds a promise, the caller gets a new one that follows it, not the same
    // object.
    PromisePtr p = Create();
    p->resolve(value);
    return p;
}

PromisePtr Promise::Reject(const Value& reason) {
    PromisePtr p = Create();
    p->reject(reason);
    return p;
}

PromisePtr Promise::All(ValueArray list) {
    return Create([list = std::move(list)](const std::shared_ptr<IPromiseResolver>& resolver) {
        // With no inputs no handler would ever bring the counter to zero, so the empty result is
        // given here.
        if (list.empty()) {
            resolver->resolve(Value(ValueArray{}));
            return;
        }
        auto results = std::make_shared<ValueArray>(list.size());
        // Counts fulfilled inputs only. With two inputs it goes 2, 1, 0 and the last step
        // resolves; a rejected input never lowers it, so the result cannot fulfil after a
        // rejection.
        auto remaining = std::make_shared<size_t>(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            // Resolve() lets plain values and promises take the same path. The handlers return an
            // empty value, so rejections after the first are consumed without a report.
            Resolve(list[i])->then(
                [results, remaining, resolver, i](const Value& value) {
                    (*results)[i] = value;
                    if (--*remaining == 0)
                        resolver->resolve(Value(results));
                    return Value();
                },
                [resolver](const Value& reason) {
                    resolver->reject(reason);
                    return Value();
                });
        }
    });
}

PromisePtr Promise::Race(ValueArray list) {
    return Create([list = std::move(list)](const std::shared_ptr<IPromiseResolver>& resolver) {
        if (list.empty()) {
            resolver->reject(Value(nullptr));
            return;
        }
        // Plain values are settled in list order but processed from the top of the stack, so
        // Race({1, 2}) fulfils with 2.
        for (const Value& input : list) {
            Resolve(input)->then(
                [resolver](const Value& value) {
                    resolver->resolve(value);
                    return Value();
                },
                [resolver](const Value& reason) {
                    resolver->reject(reason);
                    return Value();
                });
        }
    });
}

PromisePtr Promise::WithTimeout(const PromisePtr& promise, double seconds) {
    // The delay is not stopped when the promise settles first. Its late rejection still goes to
    // the handler bound by Race(), which changes nothing and keeps it from being reported.
    PromisePtr timeout =
        WallClockDelay(seconds)->then([](const Value&) { return Value(Reject("timeout")); });
    return Race({AsValue(promise), Value(timeout)});
}

PromisePtr Promise::WallClockDelay(double seconds) {
    PromisePtr p = Create();
    platform::Platform::timers().setTimeout(TimerDelay::FromSeconds(seconds), [p, seconds] {
        // States are told apart by address. A timer that fires while the application is inactive
        // leaves the promise pending and hands over to WhenActive().
        if (Application::Instance().getState() == &ApplicationState::Inactive) {
            WhenActive()->then([p, seconds](const Value&) {
                p->resolve(seconds);
                return Value();
            });
        } else {
            p->resolve(seconds);
        }
    });
    return p;
}

PromisePtr Promise::WhenActive() {
    return Create([](const std::shared_ptr<IPromiseResolver>& resolver) {
        Application& app = Application::Instance();
        // The state is read when the executor runs, not when WhenActive() is called.
        if (app.getState() != &ApplicationState::Inactive) {
            resolver->resolve(true);
            return;
        }
        ProcessState& s = state();
        s.activationWaiters.push_back(resolver);
        // One registration serves all waiters and stays in place after they are resolved.
        if (!s.stateCallback)
            s.stateCallback =
                app.registerStateCallback([](const ApplicationState&) { FireOnActivation(); });
    });
}

void Promise::FireOnActivation() {
    std::vector<std::shared_ptr<IPromiseResolver>> waiters = std::move(state().activationWaiters);
    state().activationWaiters.clear();
    // Resolved last to first because the promises land on a last-in, first-out stack: with waiters
    // A, B, C the pushes are C, B, A, so A's callbacks run first.
    for (auto it = waiters.rbegin(); it != waiters.rend(); ++it)
        (*it)->resolve(true);
}

PromisePtr Promise::Repeat(std::function<PromisePtr()> fn, int times) {
    // Ends the recursion. With times 2, the first failure calls Repeat(fn, 1), the second calls
    // Repeat(fn, 0), and that rejects here without calling fn; the reasons of the failed calls are
    // dropped.
    if (times <= 0)
        return Reject("retries count exceeded");
    return Create([fn](const std::shared_ptr<IPromiseResolver>& resolver) {
               resolver->resolve(AsValue(fn()));
           })
        ->except([fn, times](const Value&) { return Value(Repeat(fn, times - 1)); });
}

PromisePtr Promise::WithCancellationToken(const PromisePtr& promise,
                                          const CancellationTokenPtr& token) {
    if (!token)
        return promise;
    return Create([promise, token](const std::shared_ptr<IPromiseResolver>& resolver) {
        // The cancel callback (held by the token) refers to the input, the raw callback and the
        // token weakly, so that neither side keeps the other alive in a cycle.
        auto rawCell =
            std::make_shared<std::weak_ptr<const std::function<void(bool, const Value&)>>>();
        std::weak_ptr<Promise> weakInput = promise;
        std::weak_ptr<CancellationToken> weakToken = token;
        CancellationToken::Callback onCancel =
            CancellationToken::MakeCallback([rawCell, weakInput, weakToken, resolver] {
                // If the input is gone there is nothing to unbind, but the result is still
                // rejected. After the unbind, a later rejection of the input is reported as
                // uncaught unless another callback is bound to it.
                PromisePtr input = weakInput.lock();
                PromiseCallback raw = rawCell->lock();
                if (input && raw)
                    input->unbind(raw);
                resolver->reject(Value::error(OperationCancelled(weakToken.lock())));
            });
        PromiseCallback raw =
            MakeCallback([token, onCancel, resolver](bool success, const Value& result) {
                // Once the input has settled, the token no longer needs the cancel callback, which
                // holds the result promise.
                token->unregister(onCancel);
                if (success)
                    resolver->resolve(result);
                else
                    resolver->reject(result);
            });
        *rawCell = raw;
        // The cell is filled and the callback bound before the token learns of the cancel
        // callback, so a cancellation finds a handle that it can unbind.
        promise->bind(raw);
        token->registerCallback(onCancel);
    });
}

PromisePtr Promise::WithCancellationTokenResolve(const PromisePtr& promise,
                                                 const CancellationTokenPtr& token,
                                                 const Value& value) {
    return WithCancellationToken(promise, token)->except([token, value](const Value& reason) {
        // Only a cancellation by the same token object becomes the value; one by another token, or
        // any other error, is passed on. The null check keeps a missing token from matching a
        // cancellation that carries none.
        const OperationCancelled* cancelled = reason.errorAs<OperationCancelled>();
        if (cancelled && token && cancelled->cancellationToken() == token)
            return Value(Resolve(value));
        return Value(Reject(reason));
    });
}

void Promise::ResetForTesting() {
    ProcessState& s = state();
    std::vector<PendingExecutor> executors = std::move(s.executors);
    std::vector<PromisePtr> promises = std::move(s.promises);
    s.executors.clear();
    s.promises.clear();
    // A promise that outlives the reset must be able to enter the stack again; with the flag left
    // set, schedule() would return early.
    for (const PromisePtr& p : promises)
        p->onQueue_ = false;
    s.activationWaiters.clear();
    if (s.stateCallback)
        Application::Instance().unregisterStateCallback(s.stateCallback);
    // An empty handle makes the next waiting WhenActive() register a new state callback.
    s.stateCallback.reset();
    s.uncaughtErrors.clear();
}

size_t Promise::PendingExecutorCount() {
    return state().executors.size();
}

size_t Promise::PendingPromiseCount() {
    return state().promises.size();
}

}  // namespace kestrel
